/*
 * Maps band types and object kinds to and from the names a template file uses, through two fixed
 * tables searched in order. The names are written exactly as listed and read back without regard
 * to case. The file also holds the Template.h methods that have logic: which band types form a
 * data section, the width of one page column, and band lookup by name.
 */
#include "reports/engine/Template.h"

#include <array>
#include <utility>

namespace reports {

namespace {

// Each BandType has exactly one entry; the same table serves writing through nameOf and reading
// through valueOf.
const std::array<std::pair<BandType, const char16_t *>, 11> kBandNames{{
    {BandType::ReportTitle, u"title"},
    {BandType::PageHeader, u"page-header"},
    {BandType::ColumnHeader, u"column-header"},
    {BandType::Header, u"header"},
    {BandType::GroupHeader, u"group-header"},
    {BandType::MasterData, u"master-data"},
    {BandType::DetailData, u"detail-data"},
    {BandType::GroupFooter, u"group-footer"},
    {BandType::Footer, u"footer"},
    {BandType::ReportSummary, u"summary"},
    {BandType::PageFooter, u"page-footer"},
}};

const std::array<std::pair<ObjectKind, const char16_t *>, 6> kObjectNames{{
    {ObjectKind::Text, u"text"},
    {ObjectKind::Image, u"image"},
    {ObjectKind::Line, u"line"},
    {ObjectKind::Rectangle, u"rect"},
    {ObjectKind::Code128, u"code128"},
    {ObjectKind::QrCode, u"qrcode"},
}};

// A linear search; a value that is not in the table gives an empty string.
template <typename Enum, std::size_t N>
QString nameOf(const std::array<std::pair<Enum, const char16_t *>, N> &table, Enum value)
{
    for (const auto &[v, name] : table)
        if (v == value)
            return QString::fromUtf16(name);
    return {};
}

// Names match without case, so "Page-Header" reads as PageHeader; with no match, false is returned
// and *out is left as it was.
template <typename Enum, std::size_t N>
bool valueOf(const std::array<std::pair<Enum, const char16_t *>, N> &table, const QString &name, Enum *out)
{
    for (const auto &[v, n] : table)
        if (name.compare(QString::fromUtf16(n), Qt::CaseInsensitive) == 0) {
            *out = v;
            return true;
        }
    return false;
}

} // namespace

// True for the header, group, data and footer types; false for the title, page header and footer,
// column header and summary.
bool Band::isDataSection() const
{
    switch (type) {
    case BandType::Header:
    case BandType::GroupHeader:
    case BandType::MasterData:
    case BandType::DetailData:
    case BandType::GroupFooter:
    case BandType::Footer:
        return true;
    default:
        return false;
    }
}

double PageSetup::columnWidth() const
{
    // A column count below 1 counts as one column. Example: A4 portrait with 10 mm margins leaves
    // 190 mm; two columns with a 10 mm gap give (190 - 10) / 2 = 95 mm each.
    const int n = columns < 1 ? 1 : columns;
    return (printableWidth() - columnGap * (n - 1)) / n;
}

Band *Template::band(const QString &name)
{
    // Returns the first band with exactly that name (case-sensitive), or null; the pointer is into
    // bands, so changing the list can leave it dangling.
    for (Band &b : bands)
        if (b.name == name)
            return &b;
    return nullptr;
}

QString bandTypeName(BandType type) { return nameOf(kBandNames, type); }
bool bandTypeFromName(const QString &name, BandType *type) { return valueOf(kBandNames, name, type); }
QString objectKindName(ObjectKind kind) { return nameOf(kObjectNames, kind); }
bool objectKindFromName(const QString &name, ObjectKind *kind) { return valueOf(kObjectNames, name, kind); }

} // namespace reports
