#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace quiremont {

// A count in the price list is negative (or missing, which reads as -1).
class RangeError : public std::runtime_error {
public:
    RangeError() : std::runtime_error("Range check error") {}
};

// A text that should be a number is not one.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const std::string& text)
        : std::runtime_error("'" + text + "' is not a valid floating point value") {}
};

// The price list is not where it must be; the one failure the program cannot go on from.
class PriceListMissing : public std::runtime_error {
public:
    explicit PriceListMissing(const std::filesystem::path& path)
        : std::runtime_error("Configuration file " + path.string() + " could not be found."),
          path_(path) {}
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace quiremont
