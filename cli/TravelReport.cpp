#include "TravelReport.h"

#include <cmath>
#include <iomanip>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "CliMessages.h"

namespace vellicor::cli {

namespace {

// Rounded to the given number of decimals; non-finite values become null.
nlohmann::ordered_json Rounded(double value, int decimals) {
  if (!std::isfinite(value)) return nullptr;
  const double scale = std::pow(10.0, decimals);
  const double rounded = std::round(value * scale) / scale;
  return std::isfinite(rounded) ? nlohmann::ordered_json(rounded) : nlohmann::ordered_json(value);
}

}  // namespace

double TravelReport::SavingPercent() const {
  if (!(travelBefore > 0)) return std::numeric_limits<double>::quiet_NaN();
  return static_cast<double>((travelBefore - travelAfter) / travelBefore * 100);
}

std::string FormatHumanReport(const TravelReport& r) {
  std::ostringstream s;
  s << std::fixed;
  s << messages::kProgram << ": " << r.input << '\n';
  s << messages::kReportRecordsEmitted << r.recordsEmitted << '\n';
  s << messages::kReportLinesRead << r.linesRead << '\n';
  s << messages::kReportLinesWritten << r.linesWritten << '\n';
  s << messages::kReportRapidTravel << std::setprecision(4) << static_cast<double>(r.travelBefore)
    << " -> " << static_cast<double>(r.travelAfter);
  const double saving = r.SavingPercent();
  if (std::isnan(saving)) {
    s << messages::kReportNoTravelBefore << '\n';
  } else {
    s << messages::kReportSaving << std::setprecision(2) << saving << "%)\n";
  }
  s << messages::kReportTime << std::setprecision(3) << r.seconds << messages::kReportSeconds
    << '\n';
  return s.str();
}

std::string FormatJsonReport(const TravelReport& r) {
  nlohmann::ordered_json j;
  j["input"] = r.input;
  j["records_emitted"] = r.recordsEmitted;
  j["lines_read"] = r.linesRead;
  j["lines_written"] = r.linesWritten;
  j["rapid_travel_before"] = Rounded(static_cast<double>(r.travelBefore), 4);
  j["rapid_travel_after"] = Rounded(static_cast<double>(r.travelAfter), 4);
  j["saving_percent"] = Rounded(r.SavingPercent(), 2);
  j["seconds"] = Rounded(r.seconds, 3);
  if (!r.warning.empty()) j["warning"] = r.warning;
  // File names are bytes; a name that is not UTF-8 must not stop the report.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
}

}  // namespace vellicor::cli
