#pragma once
// Decimal text to extended real, with "," as the decimal mark whatever the
// system's regional settings: the engine writes every number it converts
// with ",", so a locale-dependent mark would make every decimal point fail.
//
// Accepted form: blanks (0x20 only), an optional sign, digits with an
// optional "," and more digits (at least one digit or the "," must be
// there), an optional exponent ("E" or "e", optional sign, optional digits),
// then blanks to the end. The result is the extended value nearest to the
// number, ties to even. Anything else, and a value beyond the extended range,
// throws EConvertError naming the whole text.

#include <cstdint>
#include <string_view>

#include "core/ExtendedReal.h"

namespace vellicor {

Extended StrToExtended(std::string_view text);

// The decimal number digits / 10^decimals, negative when asked: the extended
// value nearest to it, ties to even, the same as StrToExtended gives for its
// text. For decimals from 0 to kExactDecimals only (a caller with more uses
// StrToExtended): then digits and the power of ten are both exact extended
// values, and the one division rounds once. Needs the x87 unit at 64 bits
// (core/ExtendedPrecision.h), as all of the engine's arithmetic does.
inline constexpr int kExactDecimals = 27;
Extended ScaledDecimal(std::uint64_t digits, int decimals, bool negative);

}  // namespace vellicor
