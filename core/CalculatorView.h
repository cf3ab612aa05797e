#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quiremont {

// The fields of the "Lulu" page that the commands write.
enum class Field {
    Index,
    Quality,
    Style,
    Color,
    PaperColor,
    PaperWeight,
    PaperSize,
    FormatBasePrice,
    PricePerPage,
    FigureBasePrice,
    DistributionFees,
    LuluShare,
    YourMake,
    BookPrice,
};

// What the commands read from and write to the window. The main window's "Lulu" page
// implements it; tests use a recording fake.
class CalculatorView {
public:
    virtual ~CalculatorView() = default;

    // The page-count field's text as an integer, or 100 when it is not one.
    // May lie outside 100..500 while the user is typing.
    virtual std::int32_t PageCount() const = 0;
    virtual bool IncludeFees() const = 0;
    virtual std::string PriceText() const = 0;  // UTF-8
    virtual void SetFieldText(Field field, std::string_view text) = 0;
    // Shows a warning and returns when the user has dismissed it.
    virtual void Warn(std::string_view text) = 0;
};

}  // namespace quiremont
