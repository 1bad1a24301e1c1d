// Makes the house view's Earth picture and writes it as the program's built-in
// list of "&H" items (src/views/earth_picture_data.cpp). Run once; the output
// is committed, so the program never needs this tool.
//
//   g++ -std=c++20 -O2 -Wall -Wextra -Wpedantic -o /tmp/earth_picture_generator
//       tools/earth_picture_generator.cpp
//   /tmp/earth_picture_generator src/views/earth_picture_data.cpp [preview.ppm]
//
// The picture is the day side of the Earth seen from above the Gulf of Guinea:
// coastlines in latitude and longitude, projected onto the disc, give a land
// mask; cloud streaks and speckle are placed by a fixed hash, so every run
// makes the same picture. Seven rows are fixed pixel for pixel, and each
// colour has a fixed number of pixels; the free pixels are dealt out colour by
// colour to the ones that suit that colour best, which hits every count
// exactly while keeping the shapes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace {

constexpr int size = 100;
constexpr int discTop = 5;
constexpr int discBottom = 95;
constexpr double centreX = 49;
constexpr double centreY = 50;
constexpr double radius = 45.2;  // sqrt(2030 - 0.5): the half-widths below round from it
constexpr double pi = 3.14159265358979323846;

// Pixels per colour over the whole picture.
constexpr std::array<int, 16> colourCounts = {3854, 2385, 840, 144, 95, 321, 1090, 133,
                                              68,   123,  86,  84,  53, 78,  23,   623};
constexpr int blackInsideDisc = 363;

struct FixedRow {
  int row;
  const char* pixels;  // one hexadecimal digit per pixel
};
constexpr FixedRow fixedRows[] = {
    {5,
     "000000000000000000000000000000000000000000011111111111110000000000000000000000000000000000000"
     "0000000"},
    {15,
     "00000000000000000000016f7fffdfff75f1111111111101111022200266666995f5f55555ff71000000000000000"
     "0000000"},
    {30,
     "000000000165335351f1f11111f1000100100118666f6666665666666666d65d5f666666ff6ef9419552552521000"
     "0000000"},
    {50,
     "00001456666666666661111111111101111111111133111212013551112a22222266292252266622b6268a55d2321"
     "4100000"},
    {70,
     "00000000010010111111166152312140fff1111f11111111111110103222222222252222982a941001131328b1000"
     "0000000"},
    {85,
     "0000000000000000000001b78781111111f1f11ffff1ff1fffffdcb8a11111d111113111118371000000000000000"
     "0000000"},
    {95,
     "000000000000000000000000000000000000000000001111111111110000000000000000000000000000000000000"
     "0000000"},
};

// First and last column of the disc in the rows where they are fixed.
struct RowExtent {
  int row, first, last;
};
constexpr RowExtent fixedExtents[] = {
    {5, 43, 55},  {10, 28, 70}, {15, 21, 77}, {20, 15, 83}, {30, 9, 89}, {40, 5, 93}, {44, 4, 94},
    {45, 4, 94},  {46, 4, 94},  {47, 4, 94},  {48, 4, 94},  {49, 4, 94}, {50, 4, 94}, {51, 4, 94},
    {52, 4, 94},  {53, 4, 94},  {54, 4, 94},  {55, 4, 94},  {56, 4, 94}, {60, 5, 93}, {70, 9, 89},
    {80, 15, 83}, {85, 21, 77}, {90, 28, 70}, {95, 44, 55},
};

// ---------------------------------------------------------------- coastlines

struct LatLon {
  double lat, lon;
};

constexpr LatLon africa[] = {
    {35.8, -5.9},  {37.0, 10.0},  {32.5, 13.0},  {30.5, 19.0},  {32.8, 22.0},  {31.2, 29.9},
    {31.3, 32.3},  {29.9, 32.5},  {22.0, 36.8},  {15.6, 39.4},  {12.5, 43.3},  {11.8, 51.2},
    {2.0, 45.3},   {-4.0, 39.7},  {-10.7, 40.5}, {-15.0, 40.7}, {-19.8, 34.9}, {-25.9, 32.6},
    {-29.9, 31.0}, {-34.0, 25.6}, {-34.8, 20.0}, {-34.4, 18.5}, {-29.0, 16.5}, {-22.9, 14.5},
    {-17.0, 11.8}, {-12.6, 13.4}, {-8.8, 13.2},  {-6.0, 12.3},  {-1.0, 9.0},   {3.8, 9.5},
    {4.4, 7.0},    {6.4, 3.4},    {5.5, -0.2},   {4.7, -2.0},   {5.0, -7.5},   {8.5, -13.2},
    {11.0, -15.0}, {14.7, -17.5}, {20.8, -17.1}, {27.0, -13.2}, {30.4, -9.6},  {33.6, -7.6},
};
constexpr LatLon madagascar[] = {
    {-12.0, 49.3}, {-15.5, 50.4}, {-20.0, 48.7}, {-25.5, 47.0},
    {-25.0, 44.0}, {-21.5, 43.3}, {-16.0, 44.5}, {-13.5, 48.0},
};
// Europe and Asia as one coast, from Portugal along the Mediterranean, round
// Arabia and India, behind the limb and back along the Arctic and the North Sea.
constexpr LatLon eurasia[] = {
    {37.0, -8.9}, {36.0, -5.6}, {36.7, -2.1}, {38.7, 0.2},  {41.0, 1.0},   {42.5, 3.1},
    {43.3, 5.0},  {43.8, 7.5},  {44.4, 8.9},  {42.4, 11.2}, {41.0, 13.7},  {40.0, 15.6},
    {38.0, 15.6}, {38.9, 16.6}, {40.0, 18.5}, {41.6, 15.9}, {43.6, 13.5},  {45.6, 12.4},
    {45.7, 13.7}, {43.5, 16.4}, {42.0, 19.1}, {40.4, 19.4}, {38.3, 21.0},  {36.5, 22.4},
    {38.0, 24.0}, {40.5, 22.9}, {40.8, 26.0}, {39.5, 26.2}, {38.4, 26.8},  {37.0, 27.4},
    {36.6, 29.5}, {36.2, 30.5}, {36.8, 32.6}, {36.2, 33.8}, {36.8, 35.3},  {36.6, 36.2},
    {35.5, 35.8}, {33.9, 35.5}, {32.8, 35.0}, {31.2, 34.2}, {29.5, 34.9},  {28.0, 35.0},
    {25.0, 37.2}, {21.5, 39.1}, {18.0, 41.5}, {15.0, 42.8}, {12.7, 43.5},  {12.8, 45.0},
    {14.5, 49.0}, {15.6, 52.2}, {17.0, 54.5}, {18.5, 56.6}, {20.5, 58.8},  {22.5, 59.8},
    {23.6, 58.5}, {24.5, 56.5}, {26.3, 56.3}, {24.2, 54.0}, {24.1, 52.0},  {25.8, 51.4},
    {26.5, 50.1}, {28.5, 48.5}, {29.9, 48.0}, {30.0, 49.5}, {28.5, 51.0},  {27.0, 53.5},
    {27.1, 56.3}, {25.6, 58.0}, {25.3, 61.5}, {24.8, 66.8}, {23.0, 68.5},  {22.5, 70.5},
    {21.0, 72.8}, {19.0, 72.8}, {15.5, 73.8}, {12.0, 75.0}, {8.1, 77.5},   {13.0, 80.3},
    {16.0, 81.5}, {20.0, 86.5}, {22.0, 92.0}, {16.0, 95.0}, {30.0, 100.0}, {72.0, 100.0},
    {73.0, 80.0}, {69.0, 66.0}, {68.0, 55.0}, {66.0, 44.0}, {69.0, 33.0},  {71.0, 25.0},
    {70.0, 20.0}, {67.0, 14.0}, {64.0, 10.0}, {62.5, 5.0},  {59.0, 5.5},   {58.0, 7.0},
    {59.0, 10.3}, {57.6, 10.6}, {56.0, 8.1},  {55.0, 8.6},  {53.5, 8.0},   {53.4, 6.0},
    {52.5, 4.6},  {51.4, 3.5},  {51.0, 2.3},  {50.0, 1.5},  {49.5, 0.1},   {49.7, -1.6},
    {48.6, -2.5}, {48.4, -4.8}, {47.3, -2.5}, {46.0, -1.2}, {44.0, -1.3},  {43.4, -1.8},
    {43.5, -3.8}, {43.4, -8.0}, {42.0, -8.9}, {40.0, -8.9}, {38.7, -9.5},
};
constexpr LatLon blackSea[] = {
    {41.2, 29.0}, {41.0, 31.5}, {41.6, 35.0}, {41.3, 38.5}, {41.6, 41.6}, {43.5, 40.0},
    {44.7, 37.5}, {46.5, 33.0}, {46.0, 30.5}, {44.0, 28.6}, {42.5, 27.6},
};
constexpr LatLon caspianSea[] = {
    {47.0, 51.5}, {46.5, 49.0}, {44.5, 47.5}, {42.0, 48.5}, {40.5, 50.0},
    {38.0, 49.0}, {36.7, 51.5}, {37.0, 54.0}, {40.0, 53.0}, {41.5, 52.5},
    {44.5, 50.5}, {45.5, 53.0}, {47.0, 53.0},
};
constexpr LatLon balticSea[] = {
    {54.4, 10.5}, {54.4, 14.5}, {54.8, 18.5}, {56.8, 21.0}, {59.3, 23.2},
    {60.3, 29.0}, {60.6, 22.5}, {63.3, 21.0}, {65.7, 25.0}, {65.0, 21.5},
    {62.5, 17.5}, {60.5, 18.5}, {59.2, 18.2}, {57.0, 16.5}, {55.7, 14.2},
    {55.5, 12.7}, {56.6, 12.3}, {57.5, 11.8}, {56.5, 10.4}, {55.3, 10.7},
};
constexpr LatLon greatBritain[] = {
    {50.0, -5.5}, {50.7, -1.5}, {51.2, 1.4},  {52.9, 1.7},  {53.6, 0.1},  {55.0, -1.5},
    {56.0, -2.6}, {57.7, -1.8}, {58.6, -3.0}, {58.5, -5.0}, {56.5, -6.0}, {55.3, -5.0},
    {54.8, -3.3}, {53.3, -3.0}, {52.8, -4.6}, {51.7, -5.2},
};
constexpr LatLon ireland[] = {
    {51.5, -9.8}, {52.2, -6.4},  {54.0, -6.0},  {55.3, -7.3},
    {54.3, -8.6}, {53.5, -10.2}, {52.1, -10.4},
};
constexpr LatLon iceland[] = {
    {63.4, -20.0}, {64.1, -22.6}, {65.5, -24.3}, {66.5, -22.5},
    {66.2, -15.0}, {65.0, -13.6}, {64.2, -15.5},
};
constexpr LatLon northAmerica[] = {
    {25.1, -80.4}, {27.0, -80.1}, {30.7, -81.4}, {32.0, -80.8}, {35.2, -75.5},  {37.0, -76.0},
    {38.9, -74.9}, {40.5, -74.0}, {41.3, -71.0}, {42.0, -70.0}, {43.6, -70.2},  {44.8, -66.9},
    {43.5, -65.6}, {45.0, -61.0}, {46.3, -60.5}, {47.0, -65.0}, {48.5, -64.3},  {49.2, -68.0},
    {50.2, -66.5}, {50.2, -60.0}, {51.4, -57.1}, {53.5, -56.0}, {55.5, -60.0},  {58.5, -62.8},
    {60.4, -64.6}, {60.5, -70.5}, {62.5, -73.0}, {62.5, -78.0}, {58.0, -77.0},  {53.0, -79.0},
    {51.3, -80.5}, {55.2, -82.3}, {57.0, -92.5}, {60.0, -95.0}, {60.0, -110.0}, {25.0, -110.0},
    {25.0, -97.0}, {29.5, -94.0}, {29.0, -89.3}, {30.3, -88.0}, {30.0, -84.0},  {26.9, -82.2},
};
constexpr LatLon newfoundland[] = {
    {46.7, -53.0}, {47.6, -52.7}, {49.5, -53.5}, {51.6, -55.5},
    {49.5, -58.2}, {47.6, -59.3}, {47.0, -55.5},
};
constexpr LatLon cuba[] = {
    {23.1, -82.4}, {23.2, -80.0}, {21.5, -76.0}, {20.2, -74.2},
    {19.9, -77.5}, {21.7, -79.0}, {21.9, -84.9},
};
constexpr LatLon hispaniola[] = {
    {19.8, -72.7}, {19.9, -70.0}, {18.5, -68.4}, {18.2, -71.0}, {18.3, -74.4},
};
constexpr LatLon southAmerica[] = {
    {12.4, -71.7},  {10.6, -66.9},  {10.7, -61.7},  {8.5, -60.0},   {6.8, -58.2},   {5.8, -55.2},
    {4.9, -52.3},   {2.0, -50.0},   {-0.5, -48.5},  {-2.5, -44.3},  {-2.9, -41.0},  {-3.7, -38.5},
    {-5.2, -35.3},  {-8.0, -34.9},  {-10.9, -37.0}, {-13.0, -38.5}, {-15.8, -38.9}, {-19.5, -39.7},
    {-22.9, -42.0}, {-23.0, -43.2}, {-24.0, -46.3}, {-25.5, -48.4}, {-28.5, -48.8}, {-32.0, -52.0},
    {-34.8, -54.9}, {-34.5, -58.4}, {-36.5, -56.7}, {-39.0, -62.0}, {-41.0, -65.0}, {-42.5, -63.8},
    {-45.0, -66.5}, {-48.0, -65.8}, {-50.5, -69.0}, {-52.5, -68.4}, {-54.8, -65.0}, {-55.5, -68.0},
    {-53.5, -73.5}, {-47.0, -75.5}, {-41.5, -73.8}, {-37.0, -73.3}, {-30.0, -71.5}, {-23.0, -70.4},
    {-18.4, -70.3}, {-14.0, -76.2}, {-6.0, -81.1},  {-2.2, -80.9},  {1.5, -79.0},   {6.5, -77.5},
    {9.0, -76.0},   {11.0, -74.5},
};
// Greenland shows as ice: it thickens the clouds rather than the land.
constexpr LatLon greenland[] = {
    {60.0, -44.0}, {61.0, -48.0}, {65.0, -52.5}, {69.0, -51.0}, {70.5, -54.0},
    {76.0, -68.0}, {78.5, -72.0}, {82.0, -60.0}, {83.5, -35.0}, {81.5, -15.0},
    {76.0, -19.0}, {70.5, -22.0}, {68.5, -27.0}, {65.5, -37.5}, {62.5, -42.0},
};

enum class Region { Ocean, Africa, Eurasia, Americas, Ice };

struct Shape {
  const LatLon* points;
  size_t count;
  Region region;
  double lonShift;  // South America sits a little east, so its bulge fills the left limb
};
template <size_t N>
constexpr Shape shape(const LatLon (&points)[N], Region region, double lonShift = 0) {
  return {points, N, region, lonShift};
}
// Later shapes win: the seas cut holes into Eurasia.
constexpr Shape shapes[] = {
    shape(africa, Region::Africa),
    shape(madagascar, Region::Africa),
    shape(eurasia, Region::Eurasia),
    shape(greatBritain, Region::Eurasia),
    shape(ireland, Region::Eurasia),
    shape(iceland, Region::Eurasia),
    shape(northAmerica, Region::Americas),
    shape(newfoundland, Region::Americas),
    shape(cuba, Region::Americas),
    shape(hispaniola, Region::Americas),
    shape(southAmerica, Region::Americas, 6.0),
    shape(greenland, Region::Ice),
    shape(blackSea, Region::Ocean),
    shape(caspianSea, Region::Ocean),
    shape(balticSea, Region::Ocean),
};

bool inside(const Shape& s, double lat, double lon) {
  bool in = false;
  for (size_t i = 0, j = s.count - 1; i < s.count; j = i++) {
    const double yi = s.points[i].lat, xi = s.points[i].lon + s.lonShift;
    const double yj = s.points[j].lat, xj = s.points[j].lon + s.lonShift;
    if ((yi > lat) != (yj > lat) && lon < (xj - xi) * (lat - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

Region regionAt(double lat, double lon) {
  Region r = Region::Ocean;
  for (const Shape& s : shapes)
    if (inside(s, lat, lon)) r = s.region;
  return r;
}

// The view: straight down on the equator, a little west of Greenwich.
constexpr double viewLon = -2.0;

// Latitude and longitude under a point of the disc; u right, v down, in radii.
LatLon underDisc(double u, double v) {
  const double rho = std::hypot(u, v);
  if (rho > 0.9995) {
    u *= 0.9995 / rho;
    v *= 0.9995 / rho;
  }
  const double z = std::sqrt(std::max(0.0, 1 - u * u - v * v));
  return {std::asin(-v) * 180 / pi, viewLon + std::atan2(u, z) * 180 / pi};
}

// How brown the ground is: the Sahara and Arabia, the dry bulge of Brazil;
// green in the tropics and the south, mostly green in Europe. By place, not by
// shape, so that land grown at a coast takes the colour of the land beside it.
double dryness(double lat, double lon) {
  if (lon < -30) return lat < 15 ? 1.2 : 0.3;
  if (lat > 42) return 0.15;
  if (lat > 8) return std::min(1.0, (lat - 9 - 3 * std::sin(lon / 9)) / 8);
  return 0;
}

// ---------------------------------------------------------------- noise

uint32_t hash(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^
               seed * 0xcb1ab31fu;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}
double unit(int x, int y, uint32_t seed) { return hash(x, y, seed) / 4294967296.0; }

double smooth(double t) { return t * t * (3 - 2 * t); }

// Value noise on a lattice of `scale` pixels, in [0, 1).
double valueNoise(double x, double y, double scale, uint32_t seed) {
  const double fx = x / scale, fy = y / scale;
  const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  const double tx = smooth(fx - ix), ty = smooth(fy - iy);
  const double a = unit(ix, iy, seed), b = unit(ix + 1, iy, seed);
  const double c = unit(ix, iy + 1, seed), d = unit(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

double fractalNoise(double x, double y, double scale, uint32_t seed) {
  double sum = 0, weight = 0, amplitude = 1;
  for (int octave = 0; octave < 3; ++octave) {
    sum += amplitude * valueNoise(x, y, scale, seed + static_cast<uint32_t>(octave));
    weight += amplitude;
    amplitude *= 0.5;
    scale *= 0.5;
  }
  return sum / weight;
}

// ---------------------------------------------------------------- clouds

struct Streak {
  double x1, y1, x2, y2;  // pixel coordinates of its spine
  double width;           // half-width in pixels
  double strength;
};
// Fronts curling over the South Atlantic in the lower left, the storm belt
// along the top, and a few tufts over the tropics and the Indian Ocean.
constexpr Streak streaks[] = {
    {14, 70, 40, 92, 2.6, 1.0}, {22, 66, 54, 88, 2.2, 1.0}, {30, 74, 58, 84, 1.8, 0.9},
    {10, 58, 30, 64, 1.6, 0.7}, {12, 78, 34, 90, 1.8, 0.8}, {40, 93, 64, 90, 1.6, 0.8},
    {18, 12, 40, 8, 2.2, 1.0},  {16, 20, 34, 14, 2.0, 1.0}, {30, 18, 48, 10, 1.6, 0.8},
    {50, 7, 72, 12, 1.8, 0.9},  {62, 14, 84, 22, 1.8, 0.8}, {40, 22, 52, 18, 1.2, 0.6},
    {20, 42, 34, 46, 1.2, 0.6}, {36, 47, 46, 49, 1.0, 0.5}, {76, 76, 90, 66, 1.6, 0.7},
    {68, 84, 84, 76, 1.4, 0.6}, {72, 28, 78, 32, 1.2, 0.5}, {60, 56, 70, 60, 1.0, 0.4},
};

double streakField(double x, double y) {
  double best = 0;
  for (const Streak& s : streaks) {
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double t =
        std::clamp(((x - s.x1) * dx + (y - s.y1) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    const double d = std::hypot(x - (s.x1 + t * dx), y - (s.y1 + t * dy));
    best = std::max(best, s.strength * std::exp(-d * d / (2 * s.width * s.width)));
  }
  return best;
}

// ---------------------------------------------------------------- the picture

using Picture = std::array<std::array<int, size>, size>;

struct Extent {
  int first = -1, last = -2;  // an empty row by default
};

// Rounded half-widths of a circle, then the fixed extents, then single columns
// added where the circle is nearest to reaching one more, until the disc holds
// exactly the pixels the colour counts leave for it.
std::array<Extent, size> discExtents() {
  std::array<Extent, size> rows{};
  std::array<bool, size> pinned{};
  std::array<double, size> half{};
  const int discPixels = size * size - (colourCounts[0] - blackInsideDisc);
  for (int y = discTop; y <= discBottom; ++y) {
    half[y] = std::sqrt(std::max(0.0, 2030.0 - (y - centreY) * (y - centreY)));
    const int h = static_cast<int>(std::lround(half[y]));
    rows[y] = {static_cast<int>(centreX) - h, static_cast<int>(centreX) + h};
  }
  for (const RowExtent& e : fixedExtents) {
    rows[e.row] = {e.first, e.last};
    pinned[e.row] = true;
  }
  auto area = [&] {
    int n = 0;
    for (const Extent& e : rows) n += e.last - e.first + 1;
    return n;
  };
  while (area() < discPixels) {
    double bestGap = -1;
    int bestRow = -1;
    bool left = true;
    for (int y = discTop; y <= discBottom; ++y) {
      if (pinned[y]) continue;
      const double gapLeft = half[y] - (centreX - rows[y].first);
      const double gapRight = half[y] - (rows[y].last - centreX);
      if (gapLeft > bestGap) bestGap = gapLeft, bestRow = y, left = true;
      if (gapRight > bestGap) bestGap = gapRight, bestRow = y, left = false;
    }
    if (left)
      --rows[bestRow].first;
    else
      ++rows[bestRow].last;
  }
  return rows;
}

int hexDigit(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

bool isFixedRow(int y) {
  for (const FixedRow& f : fixedRows)
    if (f.row == y) return true;
  return false;
}

// What a fixed row's colour says about the ground there, for the rows beside it.
double fixedLandVote(int colour) {
  switch (colour) {
    case 2:
    case 4:
    case 5:
    case 6:
    case 10:
    case 12:
    case 13:
    case 14: return 1;
    case 15:
    case 7:
    case 11: return 0;
    default: return -1;
  }
}

struct Candidate {
  int x, y;
  double land;    // above 0 on land
  double desert;  // how brown the land there is
  double cloud;
  int rimDistance;  // 1 on the disc's outermost pixels
  bool coast;
};

// Where a scattered colour goes.
// Cloud serves the white and, after it, the cloud edges and shadows: the next
// cloudiest pixels.
enum class Zone { DarkSea, Cloud, Land, Desert, Green, Coast, Limb, Sea };

double zoneScore(Zone zone, const Candidate& c) {
  const double land = c.land > 0 ? 1 : 0;
  const double dry = std::min(1.0, c.desert);
  switch (zone) {
    case Zone::DarkSea:
      return (1 - land) + (c.rimDistance <= 4 ? 0.2 : 0) + 0.6 * fractalNoise(c.x, c.y, 4, 51);
    case Zone::Cloud: return c.cloud;
    case Zone::Land: return land;
    case Zone::Desert: return land * (0.5 + 0.5 * dry);
    case Zone::Green: return land * (1 - 0.6 * dry);
    case Zone::Coast: return c.coast ? 1 : 0;
    case Zone::Limb: return c.rimDistance <= 4 ? 1 : 0;
    case Zone::Sea: return 1 - land;
  }
  return 0;
}

struct RimSpeckle {
  int colour, count;
  uint32_t seed;
};
constexpr RimSpeckle rimSpeckles[] = {{9, 22, 101}, {11, 14, 102}, {7, 8, 103}, {3, 8, 104}};

// Colour, how many (-1: all that are left), where, and how loosely.
struct Scatter {
  int colour, count;
  Zone zone;
  double jitter;
  uint32_t seed;
};
constexpr Scatter scatters[] = {
    {0, -1, Zone::DarkSea, 0.6, 52}, {15, -1, Zone::Cloud, 0.12, 61},
    {7, 70, Zone::Cloud, 0.25, 71},  {7, 27, Zone::Land, 0.9, 72},
    {7, -1, Zone::Limb, 0.9, 73},    {11, 50, Zone::Cloud, 0.3, 81},
    {11, -1, Zone::Limb, 0.9, 82},   {8, 30, Zone::Cloud, 0.4, 91},
    {8, 20, Zone::Land, 0.9, 92},    {8, -1, Zone::Limb, 0.9, 93},
    {13, 25, Zone::Cloud, 0.4, 131}, {13, 30, Zone::Desert, 0.9, 132},
    {13, -1, Zone::Limb, 0.9, 133},  {5, 130, Zone::Desert, 0.9, 141},
    {5, 60, Zone::Land, 0.9, 142},   {5, -1, Zone::Limb, 0.9, 143},
    {3, 40, Zone::Coast, 0.9, 151},  {3, 25, Zone::Land, 0.9, 152},
    {3, -1, Zone::Sea, 0.9, 153},    {4, 55, Zone::Land, 0.9, 161},
    {4, -1, Zone::Limb, 0.9, 162},   {12, 35, Zone::Desert, 0.9, 171},
    {12, -1, Zone::Limb, 0.9, 172},  {14, 18, Zone::Desert, 0.9, 181},
    {14, -1, Zone::Limb, 0.9, 182},  {10, 60, Zone::Green, 0.9, 191},
    {10, -1, Zone::Limb, 0.9, 192},  {9, 30, Zone::Cloud, 0.4, 201},
    {9, 40, Zone::Limb, 0.9, 202},   {9, -1, Zone::Sea, 0.9, 203},
};

Picture makePicture() {
  Picture picture{};
  const auto extents = discExtents();
  auto inDisc = [&](int x, int y) {
    return y >= 0 && y < size && x >= extents[y].first && x <= extents[y].last;
  };

  // Land and ice coverage from 4 x 4 samples per pixel.
  std::array<std::array<double, size>, size> coverage{};
  std::array<std::array<double, size>, size> ice{};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (!inDisc(x, y)) continue;
      int land = 0, frozen = 0;
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          const LatLon p = underDisc((x - centreX + (sx - 1.5) / 4) / radius,
                                     (y - centreY + (sy - 1.5) / 4) / radius);
          const Region r = regionAt(p.lat, p.lon);
          if (r == Region::Ice)
            ++frozen;
          else if (r != Region::Ocean)
            ++land;
        }
      }
      coverage[y][x] = land / 16.0;
      ice[y][x] = frozen / 16.0;
    }
  }

  // Distance to the dark sky, in 4-neighbour steps.
  std::array<std::array<int, size>, size> rim{};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) rim[y][x] = inDisc(x, y) ? 1000 : 0;
  for (bool changed = true; changed;) {
    changed = false;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        if (!rim[y][x]) continue;
        int d = rim[y][x];
        const int nx[] = {x - 1, x + 1, x, x}, ny[] = {y, y, y - 1, y + 1};
        for (int k = 0; k < 4; ++k) {
          const int n = inDisc(nx[k], ny[k]) ? rim[ny[k]][nx[k]] : 0;
          d = std::min(d, n + 1);
        }
        if (d != rim[y][x]) rim[y][x] = d, changed = true;
      }
    }
  }

  // Signed distance to the coast: positive on land, half a pixel at the
  // coast itself.
  std::array<std::array<double, size>, size> coastDistance{};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (!inDisc(x, y)) continue;
      const bool land = coverage[y][x] >= 0.5;
      double nearest = 2 * size;
      for (int v = 0; v < size; ++v)
        for (int u = 0; u < size; ++u)
          if (inDisc(u, v) && (coverage[v][u] >= 0.5) != land)
            nearest = std::min(nearest, std::hypot(u - x, v - y));
      coastDistance[y][x] = land ? nearest - 0.5 : 0.5 - nearest;
    }
  }

  std::array<int, 16> left = colourCounts;
  left[0] = blackInsideDisc;  // the sky outside the disc is black already
  for (const FixedRow& f : fixedRows) {
    for (int x = 0; x < size; ++x) {
      const int c = hexDigit(f.pixels[x]);
      picture[f.row][x] = c;
      if (inDisc(x, f.row)) --left[c];
    }
  }

  std::vector<Candidate> free;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (!inDisc(x, y) || isFixedRow(y)) continue;
      // Pixels from the coast, so that taking more or less land moves every
      // coast alike; a little noise frays it.
      double land = coastDistance[y][x] + 0.9 * (fractalNoise(x, y, 5, 11) - 0.5);
      // Beside a fixed row, lean towards what that row shows.
      for (const FixedRow& f : fixedRows) {
        const int gap = std::abs(y - f.row);
        if (gap > 4) continue;
        double vote = 0;
        for (int dx = -1; dx <= 1; ++dx) {
          const int cx = std::clamp(x + dx, 0, size - 1);
          vote += fixedLandVote(hexDigit(f.pixels[cx]));
        }
        land += 2.0 * vote / 3 * (5 - gap) / 4.0;
      }
      const LatLon p = underDisc((x - centreX) / radius, (y - centreY) / radius);
      double desert = dryness(p.lat, p.lon);
      desert += 0.5 * fractalNoise(x, y, 4, 23);
      const double cloud =
          streakField(x, y) * (0.55 + 0.9 * fractalNoise(x, y, 4, 37)) + 0.9 * ice[y][x];
      const bool coast = coverage[y][x] > 0.1 && coverage[y][x] < 0.9;
      free.push_back({x, y, land, desert, cloud, rim[y][x], coast});
    }
  }

  std::vector<bool> taken(free.size(), false);
  // Gives `count` of the untaken candidates with the highest scores the colour.
  auto deal = [&](int colour, int count, auto score) {
    std::vector<size_t> order;
    for (size_t i = 0; i < free.size(); ++i)
      if (!taken[i]) order.push_back(i);
    std::vector<double> s(free.size());
    for (size_t i : order) s[i] = score(free[i]);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return s[a] > s[b]; });
    for (int k = 0; k < count; ++k) {
      const Candidate& c = free[order[static_cast<size_t>(k)]];
      picture[c.y][c.x] = colour;
      taken[order[static_cast<size_t>(k)]] = true;
    }
    left[colour] -= count;
  };

  // The outermost ring: blue, with a light pixel here and there.
  int rimPixels = 0;
  for (const Candidate& c : free) rimPixels += c.rimDistance == 1;
  int rimSpeckled = 0;
  for (const RimSpeckle& r : rimSpeckles) {
    deal(r.colour, r.count, [&](const Candidate& c) {
      return (c.rimDistance == 1 ? 10 : 0) + unit(c.x, c.y, r.seed);
    });
    rimSpeckled += r.count;
  }
  deal(1, rimPixels - rimSpeckled,
       [](const Candidate& c) { return c.rimDistance == 1 ? 1.0 : 0.0; });

  for (const Scatter& s : scatters) {
    const int count = s.count < 0 ? left[s.colour] : s.count;
    deal(s.colour, count, [&](const Candidate& c) {
      return zoneScore(s.zone, c) + s.jitter * unit(c.x, c.y, s.seed);
    });
  }

  // The land itself: as many of the most land-like pixels as brown and green
  // together need, brown where the ground is driest.
  std::vector<size_t> rest;
  for (size_t i = 0; i < free.size(); ++i)
    if (!taken[i]) rest.push_back(i);
  std::stable_sort(rest.begin(), rest.end(),
                   [&](size_t a, size_t b) { return free[a].land > free[b].land; });
  rest.resize(static_cast<size_t>(left[6] + left[2]));
  std::stable_sort(rest.begin(), rest.end(),
                   [&](size_t a, size_t b) { return free[a].desert > free[b].desert; });
  for (size_t k = 0; k < rest.size(); ++k) {
    const Candidate& c = free[rest[k]];
    picture[c.y][c.x] = static_cast<int>(k) < left[6] ? 6 : 2;
    taken[rest[k]] = true;
  }
  // The open sea: all that is left, as many as blue still needs.
  for (size_t i = 0; i < free.size(); ++i)
    if (!taken[i]) picture[free[i].y][free[i].x] = 1;
  return picture;
}

// ---------------------------------------------------------------- checks

bool check(bool ok, const char* what) {
  if (!ok) std::fprintf(stderr, "earth_picture_generator: %s\n", what);
  return ok;
}

bool verify(const Picture& p) {
  bool ok = true;
  for (const FixedRow& f : fixedRows)
    for (int x = 0; x < size; ++x)
      if (p[f.row][x] != hexDigit(f.pixels[x])) ok = check(false, "a fixed row differs");
  for (const RowExtent& e : fixedExtents) {
    int first = -1, last = -1;
    for (int x = 0; x < size; ++x)
      if (p[e.row][x]) {
        if (first < 0) first = x;
        last = x;
      }
    if (first != e.first || last != e.last) ok = check(false, "a row extent differs");
  }
  std::array<int, 16> counts{};
  int blackInside = 0;
  for (int y = 0; y < size; ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < size; ++x)
      if (p[y][x]) {
        if (first < 0) first = x;
        last = x;
      }
    for (int x = 0; x < size; ++x) {
      ++counts[p[y][x]];
      if (p[y][x] == 0 && first >= 0 && x > first && x < last) ++blackInside;
    }
    if ((y < discTop || y > discBottom) && first >= 0)
      ok = check(false, "a pixel above or below the disc");
    if (first >= 0 && (first < 4 || last > 94)) ok = check(false, "a pixel beside the disc");
  }
  if (counts != colourCounts) ok = check(false, "colour counts differ");
  if (blackInside != blackInsideDisc) ok = check(false, "black pixels inside the disc differ");
  return ok;
}

// ---------------------------------------------------------------- output

// The block as the machine stores it: width, height, then per row four plane
// rows of 13 bytes, leftmost pixel in bit 7, words low byte first. The four
// bits after the 100th pixel are 1 in plane 0 and 0 in the others.
std::vector<uint16_t> blockWords(const Picture& p) {
  std::vector<uint8_t> bytes = {100, 0, 100, 0};
  for (int y = 0; y < size; ++y) {
    for (int plane = 0; plane < 4; ++plane) {
      for (int b = 0; b < 13; ++b) {
        uint8_t byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
          const int x = b * 8 + bit;
          const bool set = x < size ? (p[y][x] >> plane) & 1 : plane == 0;
          if (set) byte = static_cast<uint8_t>(byte | (0x80 >> bit));
        }
        bytes.push_back(byte);
      }
    }
  }
  std::vector<uint16_t> words;
  for (size_t i = 0; i < bytes.size(); i += 2)
    words.push_back(static_cast<uint16_t>(bytes[i] | (bytes[i + 1] << 8)));
  return words;
}

bool writeData(const std::vector<uint16_t>& words, const char* path) {
  std::ofstream out(path);
  out << "// The Earth picture of the house view: its 2,602 words as \"&H\" items,\n"
         "// eight to a line, read in order at start-up. Written by\n"
         "// tools/earth_picture_generator.cpp; make changes there, not here.\n"
         "#include \"views/earth_picture.h\"\n\n"
         "namespace dc {\n\n"
         "const std::array<std::string_view, earthPictureLineCount> earthPictureData = {\n";
  for (size_t i = 0; i < words.size(); i += 8) {
    out << "    \"";
    for (size_t k = i; k < std::min(words.size(), i + 8); ++k) {
      char item[8];
      std::snprintf(item, sizeof item, "&H%04X", words[k]);
      out << (k > i ? "," : "") << item;
    }
    out << "\",\n";
  }
  out << "};\n\n}  // namespace dc\n";
  return static_cast<bool>(out);
}

// The picture at eight times its size, to look at.
bool writePreview(const Picture& p, const char* path) {
  constexpr int scale = 8;
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << size * scale << ' ' << size * scale << "\n255\n";
  for (int y = 0; y < size * scale; ++y)
    for (int x = 0; x < size * scale; ++x) {
      const dc::Rgb colour = dc::palette[static_cast<size_t>(p[y / scale][x / scale])];
      out.put(static_cast<char>(colour.r));
      out.put(static_cast<char>(colour.g));
      out.put(static_cast<char>(colour.b));
    }
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: earth_picture_generator OUTPUT.cpp [PREVIEW.ppm]\n");
    return 2;
  }
  const Picture picture = makePicture();
  if (!verify(picture)) return 1;
  const std::vector<uint16_t> words = blockWords(picture);
  if (!check(words.size() == 2602, "the block is not 2,602 words")) return 1;
  if (!check(writeData(words, argv[1]), "cannot write the list")) return 1;
  if (argc == 3 && !check(writePreview(picture, argv[2]), "cannot write the preview")) return 1;
  return 0;
}
