#include "support/terminal_image_reader.h"

#include <zlib.h>

#include <algorithm>
#include <map>

namespace dc::test {

namespace {

std::map<std::string, std::string> keys(std::string_view control) {
  std::map<std::string, std::string> values;
  size_t at = 0;
  while (at < control.size()) {
    size_t end = control.find(',', at);
    if (end == std::string_view::npos) end = control.size();
    const std::string_view pair = control.substr(at, end - at);
    const size_t eq = pair.find('=');
    if (eq != std::string_view::npos)
      values[std::string(pair.substr(0, eq))] = std::string(pair.substr(eq + 1));
    at = end + 1;
  }
  return values;
}

int number(const std::map<std::string, std::string>& values, const std::string& key) {
  const auto found = values.find(key);
  return found == values.end() ? 0 : std::stoi(found->second);
}

std::string fromBase64(std::string_view text) {
  std::string bytes;
  unsigned value = 0;
  int bits = 0;
  for (const char c : text) {
    int digit;
    if (c >= 'A' && c <= 'Z') digit = c - 'A';
    else if (c >= 'a' && c <= 'z') digit = c - 'a' + 26;
    else if (c >= '0' && c <= '9') digit = c - '0' + 52;
    else if (c == '+') digit = 62;
    else if (c == '/') digit = 63;
    else continue;
    value = (value << 6) | static_cast<unsigned>(digit);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>((value >> bits) & 0xff);
    }
  }
  return bytes;
}

}  // namespace

TerminalImageReader::TerminalImageReader(int columns, int rows, int cellWidth, int cellHeight)
    : cellWidth_(cellWidth),
      cellHeight_(cellHeight),
      width_(columns * cellWidth),
      height_(rows * cellHeight),
      canvas_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0xff000000) {}

void TerminalImageReader::feed(std::string_view bytes) {
  pending_ += bytes;
  size_t at = 0;
  for (;;) {
    const size_t start = pending_.find('\x1b', at);
    if (start == std::string::npos || start + 1 >= pending_.size()) {
      at = start == std::string::npos ? pending_.size() : start;
      break;
    }
    const char kind = pending_[start + 1];
    size_t end;
    if (kind == '[') {
      end = start + 2;
      while (end < pending_.size() && !(pending_[end] >= 0x40 && pending_[end] <= 0x7e)) ++end;
      if (end >= pending_.size()) {
        at = start;
        break;
      }
      ++end;
    } else if (kind == 'P' || kind == '_') {
      end = pending_.find("\x1b\\", start + 2);
      if (end == std::string::npos) {
        at = start;
        break;
      }
      end += 2;
    } else {
      end = start + 2;
    }
    command(std::string_view(pending_).substr(start, end - start));
    at = end;
  }
  pending_.erase(0, at);
}

void TerminalImageReader::command(std::string_view sequence) {
  const char kind = sequence[1];
  if (kind == '[' && sequence.back() == 'H') {
    const std::string_view body = sequence.substr(2, sequence.size() - 3);
    const size_t semicolon = body.find(';');
    row_ = body.empty() ? 0 : std::stoi(std::string(body.substr(0, semicolon))) - 1;
    column_ = semicolon == std::string_view::npos
                  ? 0
                  : std::stoi(std::string(body.substr(semicolon + 1))) - 1;
  } else if (kind == 'P') {
    sixel(sequence.substr(2, sequence.size() - 4));
  } else if (kind == '_' && sequence.size() > 4 && sequence[2] == 'G') {
    kitty(sequence.substr(3, sequence.size() - 5));
  }
}

void TerminalImageReader::sixel(std::string_view body) {
  const size_t q = body.find('q');
  if (q == std::string_view::npos) return;
  std::string_view data = body.substr(q + 1);
  ReceivedImage image{row_, column_, 0, 0, 0, 0, {}, 0};
  // The registers this image defines; an image must not draw in another.
  constexpr uint32_t undefined = 0xfe000000;
  std::vector<uint32_t> registers(256, undefined);
  std::vector<uint32_t> pixels;
  int x = 0, band = 0, colour = 0, width = 0, height = 0;
  auto put = [&](char c, int count) {
    const int bits = c - '?';
    for (int n = 0; n < count; ++n, ++x) {
      for (int r = 0; r < 6; ++r) {
        if (!(bits & (1 << r))) continue;
        const int y = band * 6 + r;
        if (x >= width || y >= height) {
          faults_.push_back("a sixel outside its raster");
          continue;
        }
        if (registers[static_cast<size_t>(colour)] == undefined) {
          faults_.push_back("a sixel in a colour the image does not define");
          continue;
        }
        pixels[static_cast<size_t>(y) * width + x] = registers[static_cast<size_t>(colour)];
      }
    }
  };
  auto readNumbers = [&](size_t& i) {
    std::vector<int> values{0};
    while (i < data.size() && ((data[i] >= '0' && data[i] <= '9') || data[i] == ';')) {
      if (data[i] == ';') values.push_back(0);
      else values.back() = values.back() * 10 + (data[i] - '0');
      ++i;
    }
    return values;
  };
  for (size_t i = 0; i < data.size();) {
    const char c = data[i];
    if (c == '"') {
      ++i;
      const std::vector<int> v = readNumbers(i);
      if (v.size() == 4) {
        width = v[2];
        height = v[3];
        pixels.assign(static_cast<size_t>(width) * height, 0xff000000);
      }
    } else if (c == '#') {
      ++i;
      const std::vector<int> v = readNumbers(i);
      colour = std::clamp(v[0], 0, 255);
      if (v.size() == 5 && v[1] == 2) {
        auto eight = [](int p) { return static_cast<uint32_t>((p * 255 + 50) / 100); };
        registers[static_cast<size_t>(colour)] = eight(v[2]) << 16 | eight(v[3]) << 8 | eight(v[4]);
      }
    } else if (c == '!') {
      ++i;
      const std::vector<int> v = readNumbers(i);
      if (i < data.size()) put(data[i++], v[0]);
    } else if (c == '$') {
      x = 0;
      ++i;
    } else if (c == '-') {
      x = 0;
      ++band;
      ++i;
    } else if (c >= '?' && c <= '~') {
      put(c, 1);
      ++i;
    } else {
      ++i;
    }
  }
  image.width = width;
  image.height = height;
  image.pixels = std::move(pixels);
  land(std::move(image));
}

void TerminalImageReader::kitty(std::string_view body) {
  const size_t semicolon = body.find(';');
  const std::string_view control = body.substr(0, semicolon);
  const std::string_view payload =
      semicolon == std::string_view::npos ? std::string_view() : body.substr(semicolon + 1);
  const auto values = keys(control);
  if (kittyControl_.empty()) {
    const auto action = values.find("a");
    if (action == values.end() || action->second != "T") return;  // a query or a delete
    kittyControl_ = std::string(control);
  }
  kittyData_ += payload;
  if (number(values, "m") == 1) return;
  const auto first = keys(kittyControl_);
  kittyControl_.clear();
  std::string bytes = fromBase64(kittyData_);
  kittyData_.clear();
  ReceivedImage image{row_, column_, number(first, "X"), number(first, "Y"), number(first, "s"),
                      number(first, "v"), {}, static_cast<uint32_t>(number(first, "i"))};
  const size_t size = static_cast<size_t>(image.width) * image.height * 3;
  if (first.count("o") && first.at("o") == "z") {
    std::string raw(size, '\0');
    uLongf rawSize = size;
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize,
                   reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()) != Z_OK ||
        rawSize != size) {
      faults_.push_back("a kitty image that does not inflate to its size");
      return;
    }
    bytes = std::move(raw);
  }
  if (number(first, "f") != 24 || bytes.size() != size || number(first, "C") != 1) {
    faults_.push_back("a kitty image not of 24-bit pixels of its size, or moving the cursor");
    return;
  }
  for (size_t p = 0; p < size; p += 3)
    image.pixels.push_back(static_cast<uint32_t>(static_cast<uint8_t>(bytes[p])) << 16 |
                           static_cast<uint32_t>(static_cast<uint8_t>(bytes[p + 1])) << 8 |
                           static_cast<uint8_t>(bytes[p + 2]));
  if (std::find(kittyIds_.begin(), kittyIds_.end(), image.id) != kittyIds_.end()) {
    ++replaced_;
  } else {
    kittyIds_.push_back(image.id);
  }
  land(std::move(image));
}

void TerminalImageReader::land(ReceivedImage image) {
  const int left = image.column * cellWidth_ + image.xOffset;
  const int top = image.row * cellHeight_ + image.yOffset;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const uint32_t pixel = image.pixels[static_cast<size_t>(y) * image.width + x];
      if (pixel == 0xff000000) continue;  // no colour given: what was there stays
      if (left + x >= width_ || top + y >= height_) {
        faults_.push_back("an image beyond the terminal's edge");
        return;
      }
      canvas_[static_cast<size_t>(top + y) * width_ + left + x] = pixel;
    }
  images_.push_back(std::move(image));
}

}  // namespace dc::test
