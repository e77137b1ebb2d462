#pragma once
// Reads back the "d" attribute the picture writes (relative m, l, h, v and
// a commands, with letters left out where they repeat) into absolute
// points, so that tests compare what is drawn with the toolpath.

#include <string_view>
#include <vector>

namespace picturetest {

struct DrawnSegment {
  char Command = 'l';  // 'l' for a line (h and v included), 'a' for an arc
  double FromX = 0, FromY = 0, ToX = 0, ToY = 0;
  double Radius = 0;
  bool Large = false, Sweep = false;
};

struct DrawnPath {
  std::vector<DrawnSegment> Segments;
  int Subpaths = 0;
  std::vector<std::pair<double, double>> Dots;  // subpaths of zero length ("m x y h0")
};

// Throws std::runtime_error on anything it does not know.
DrawnPath DecodePath(std::string_view d);

}  // namespace picturetest
