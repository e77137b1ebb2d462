// The report's edge forms; the usual form is in the golden files.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TravelReport.h"

namespace vellicor::cli {
namespace {

TEST(TravelReportForm, NoTravelBeforeHasNoSaving) {
  TravelReport report;
  report.input = "empty.gcode";
  report.travelAfter = 5.0L;
  EXPECT_NE(FormatHumanReport(report).find("0.0000 -> 5.0000 (no rapid travel before)\n"),
            std::string::npos);
  EXPECT_NE(FormatJsonReport(report).find("\"saving_percent\":null"), std::string::npos);
}

TEST(TravelReportForm, LongerTravelIsANegativeSaving) {
  TravelReport report;
  report.travelBefore = 4.0L;
  report.travelAfter = 5.0L;
  EXPECT_NE(FormatHumanReport(report).find("(saving -25.00%)"), std::string::npos);
  EXPECT_NE(FormatJsonReport(report).find("\"saving_percent\":-25.0,"), std::string::npos);
}

TEST(TravelReportForm, JsonStaysValidForInfiniteTravelAndNonUtf8Names) {
  TravelReport report;
  report.input = "plot\xff\".gcode";
  report.travelBefore = HUGE_VALL;
  report.travelAfter = 3.0L;
  EXPECT_EQ(FormatJsonReport(report),
            "{\"input\":\"plot\xef\xbf\xbd\\\".gcode\",\"records_emitted\":0,\"lines_read\":0,"
            "\"lines_written\":0,\"rapid_travel_before\":null,\"rapid_travel_after\":3.0,"
            "\"saving_percent\":null,\"seconds\":0.0}\n");
}

}  // namespace
}  // namespace vellicor::cli
