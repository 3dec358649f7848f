/*
 * Lays a report template out over its datasets as pages of positioned items. Run compiles the
 * bands into sections, walks each section's rows through groups, masters and details, renders
 * every band into a BandInstance and feeds it as an Event, either straight to placement or into a
 * keep-together block that is placed as one. Placement moves through page columns and pages,
 * splitting bands that grew and repeating headers on each new page. Page numbers print as marks
 * that are filled in once the page counts are known. Layout::run, stream and pack lay the report
 * out a second time when a first counting pass is needed for TotalPages#.
 */
#include "reports/engine/Layout.h"

#include "reports/engine/Expression.h"
#include "reports/engine/ImageFile.h"
#include "reports/engine/TemplateError.h"
#include "reports/engine/TextFitter.h"
#include "reports/engine/Values.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <vector>

namespace reports {

namespace {

// Page numbers are known only when the last page is done; items carry these marks until then.
const QString kPageMark = QString(QChar(0xE000));
const QString kTotalPagesMark = QString(QChar(0xE001));

// A dataset by name with its rows; current is the row that field reads resolve to, and it starts
// at -1 for an empty dataset.
struct Dataset
{
    QString name;
    const data::Rows *rows = nullptr;
    int current = -1;
};

// A row of one dataset, as an index into m_datasets and a row index; -1 when the band is not bound
// to a data row.
struct RowRef
{
    int dataset = -1;
    int row = -1;
};

// A template object with its text and conditions parsed once; highlighted is set only when there
// is a highlight condition, and fitter only for text objects.
struct CompiledObject
{
    const ReportObject *object = nullptr;
    TextExpression text;
    Expression visible;
    Expression highlight;
    std::shared_ptr<ItemStyle> normal;
    std::shared_ptr<ItemStyle> highlighted;
    std::shared_ptr<TextFitter> fitter;
};

// A band with its conditions parsed once; condition is the group key for group headers, and an
// empty Expression means the template left that condition out.
struct CompiledBand
{
    const Band *band = nullptr;
    Expression visible;
    Expression condition;
    Expression newPage;
    QList<CompiledObject> objects;
};

// The bands printed around one master-data band: header once, nested group headers with their
// footers, the master for each row, its details, and the footer once.
struct Section
{
    const CompiledBand *header = nullptr;
    QList<const CompiledBand *> groups;
    QList<const CompiledBand *> groupFooters; // parallel to groups, may hold nullptr
    const CompiledBand *master = nullptr;
    QList<const CompiledBand *> details;
    const CompiledBand *footer = nullptr;
};

// A band printed once, not yet placed: items relative to the band's corner.
struct BandInstance
{
    bool hidden = false;        // its visibility condition did not hold: nothing to print
    double height = 0;
    QList<PageItem> items;
    bool grew = false;          // a stretching object made it taller than designed
    bool dataFlow = false;      // flows in page columns and counts as page content
    RowRef row;                 // the data row it printed, for page sums
    std::vector<int> currents;  // row of every dataset when it was printed
};

// One layout step: a rendered band, a page break, pushing or popping a repeated header, a
// keep-together block carrying its own events, or a restart of the page numbering.
struct Event
{
    enum Kind { Band, PageBreak, PushRepeat, PopRepeat, Block, RestartPages };
    Kind kind = Band;
    BandInstance band;
    std::vector<Event> block;
};

// True when any object text names TotalPages#, matched without case; stream needs this because its
// sink gets each page numbered as soon as it is finished.
bool textsReadTotalPages(const Template &t)
{
    for (const Band &b : t.bands)
        for (const ReportObject &o : b.objects)
            if (o.text.contains(QStringLiteral("TotalPages#"), Qt::CaseInsensitive))
                return true;
    return false;
}

// Whether a condition of the template reads the page count, which is known only when the
// whole report has been laid out once.
bool conditionsReadTotalPages(const Template &t)
{
    const auto reads = [](const QString &condition) {
        return condition.contains(QStringLiteral("TotalPages#"), Qt::CaseInsensitive);
    };
    for (const Band &b : t.bands) {
        // Band visibility and new-page conditions, and object visibility and highlight conditions,
        // are checked; texts are not, since their marks are filled in after the layout.
        if (reads(b.visibleWhen) || reads(b.newPageWhen))
            return true;
        for (const ReportObject &o : b.objects)
            if (reads(o.visibleWhen) || reads(o.highlightWhen))
                return true;
    }
    return false;
}

// Builds an object's shared print style in the given colour: the point size is scaled to pixels at
// kLayoutDpi, and line height and ascent are measured with that font and divided by kDotsPerMm.
std::shared_ptr<ItemStyle> makeStyle(const ReportObject &o, const QColor &color)
{
    auto s = std::make_shared<ItemStyle>();
    QFont f(o.font.family);
    // qMax keeps a font whose size rounds to zero at one pixel.
    f.setPixelSize(qMax(1, qRound(o.font.size * kLayoutDpi / 72.0)));
    f.setBold(o.font.bold);
    f.setItalic(o.font.italic);
    f.setUnderline(o.font.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    s->font = f;
    s->color = color;
    s->fill = o.fill;
    s->frame = o.frame;
    s->penWidth = o.lineWidth;
    s->align = o.align;
    s->keepAspect = o.keepAspect;
    const QFontMetricsF fm(f);
    s->lineHeight = fm.lineSpacing() / kDotsPerMm;
    s->ascent = fm.ascent() / kDotsPerMm;
    return s;
}

// Maps an object kind to its page item kind; the return after the switch covers a value outside
// the listed enumerators.
PageItem::Kind itemKind(ObjectKind k)
{
    switch (k) {
    case ObjectKind::Text: return PageItem::Kind::Text;
    case ObjectKind::Image: return PageItem::Kind::Image;
    case ObjectKind::Line: return PageItem::Kind::Line;
    case ObjectKind::Rectangle: return PageItem::Kind::Rectangle;
    case ObjectKind::Code128: return PageItem::Kind::Code128;
    case ObjectKind::QrCode: return PageItem::Kind::QrCode;
    }
    return PageItem::Kind::Text;
}

// Parses a condition and prefixes any syntax error with where it sits, so the message names the
// band or object.
Expression compile(const QString &source, const QString &where)
{
    try {
        return Expression::parse(source);
    } catch (const TemplateError &e) {
        throw TemplateError(where + QStringLiteral(": ") + e.message());
    }
}

// One layout pass. It is the EvalContext and RowState that expressions and hooks read, and those
// reads go through the dataset cursors it moves as it walks the rows. run() moves the finished
// document out of it.
class Run : public EvalContext, public RowState
{
public:
    // knownTotals: the page count of each page's numbering from an earlier pass, for
    // conditions that read [TotalPages#]; empty on the first pass.
    // sink, when set, receives each finished page with its numbers filled in, and the run
    // keeps none; otherwise the pages are kept in the document run() returns.
    // fillNumbers false: the sink gets the pages with their number marks, to be numbered by
    // numbering() once the run is over.
    Run(const Report &report, const Layout::Progress &progress, std::vector<int> knownTotals = {},
        Layout::PageSink sink = {}, bool fillNumbers = true)
        : m_report(report), m_progress(progress), m_page(report.tmpl.page), m_knownTotals(std::move(knownTotals)),
          m_sink(std::move(sink)), m_fillNumbers(fillNumbers)
    {
        // Datasets keep the iteration order of report.datasets; each starts on its first row, or
        // on -1 when empty so that field() gives nothing for it.
        for (auto it = report.datasets.constBegin(); it != report.datasets.constEnd(); ++it)
            m_datasets.push_back({it.key(), &it.value(), it.value().isEmpty() ? -1 : 0});
        // compileBands throws TemplateError for a syntax error or a band that could never print,
        // so a bad template fails before any page is made.
        compileBands();
    }

    Document run()
    {
        m_doc.pageSize = m_page.size();
        m_doc.title = m_report.tmpl.title;
        // The first page's headers read the first row of every dataset.
        startPage(currents());
        // The title is placed directly rather than fed, so it never joins a keep-together block,
        // and with dataFlow false it does not mark the page as holding data.
        if (m_title)
            placeBand(render(*m_title, false));
        for (const Section &s : m_sections)
            walkSection(s);
        if (m_summary) {
            // The summary's aggregates run over every master and detail row that the sections
            // printed.
            setScope(m_summaryScope);
            const BandInstance b = render(*m_summary, false);
            feed({Event::Band, b, {}});
        }
        finishPage();
        m_totals = countPages();
        // With a sink each page was already numbered or left marked in finishPage; otherwise every
        // kept page is numbered now that the totals are known.
        if (!m_sink)
            finalizePageNumbers();
        return std::move(m_doc);
    }

    // EvalContext
    QVariant field(const QString &dataset, const QString &column) const override
    {
        // An unknown dataset, or a cursor out of its rows' range, gives a null QVariant.
        const int d = datasetIndex(dataset);
        if (d < 0)
            return {};
        const Dataset &ds = m_datasets[std::size_t(d)];
        if (ds.current < 0 || ds.current >= ds.rows->size())
            return {};
        return ds.rows->value(ds.current, column);
    }

    QVariant variable(const QString &name) const override
    {
        // Lookup order is the hook, the exact variable name, a case-insensitive name match, then
        // the built-in names, so a report variable named like Page# or Date hides the built-in
        // one.
        if (m_report.hooks.variable)
            if (const auto v = m_report.hooks.variable(name, *this))
                return *v;
        const auto it = m_report.variables.constFind(name);
        if (it != m_report.variables.constEnd())
            return it.value();
        for (auto i = m_report.variables.constBegin(); i != m_report.variables.constEnd(); ++i)
            if (i.key().compare(name, Qt::CaseInsensitive) == 0)
                return i.value();
        const QString n = name.toLower();
        // In a text the numbers are filled in when the last page is done; a condition needs
        // them now: the page being laid out, and the count from the earlier pass.
        if (n == u"page#")
            return m_inCondition ? QVariant(pageNumber(currentPage())) : QVariant(kPageMark);
        // Outside a condition the mark prints; inside one, the count from the earlier pass, or
        // null on a first pass or for a page index past that pass's pages.
        if (n == u"totalpages#") {
            if (!m_inCondition)
                return kTotalPagesMark;
            const std::size_t p = std::size_t(currentPage());
            return p < m_knownTotals.size() ? QVariant(m_knownTotals[p]) : QVariant();
        }
        if (n == u"date")
            return QDate::currentDate();
        if (n == u"time")
            return QTime::currentTime();
        if (n == u"now")
            return QDateTime::currentDateTime();
        // One-based row of the band's own dataset; bands that are neither master nor detail data
        // get 1.
        if (n == u"line#") {
            const int d = datasetIndex(m_bandDataset);
            return d < 0 ? QVariant(1) : QVariant(m_datasets[std::size_t(d)].current + 1);
        }
        return {};
    }

    // Evaluates the argument once per row of the current scope by pointing that row's dataset
    // cursor at it, then puts all cursors back. Count is the scope's size whatever the argument.
    // Values readNumber cannot read are skipped. If it reads 3, 5 and 4, Sum gives 12, Avg 4, Min
    // 3 and Max 5; an empty scope gives Sum 0 and a null for the rest.
    QVariant aggregate(Aggregate kind, const Expression *argument) const override
    {
        if (kind == Aggregate::Count)
            return int(m_scope.size());
        double total = 0;
        int count = 0;
        std::optional<double> best;
        QDateTime bestDate; // MIN and MAX of dates: a period's first and last day
        // Evaluation inside this const call has to move the cursors; saved holds them so they are
        // restored before returning.
        auto *self = const_cast<Run *>(this);
        const std::vector<int> saved = currents();
        // An empty result means the argument reads no known dataset, and then every scope row is
        // evaluated.
        const std::vector<bool> read = datasetsRead(*argument);
        const bool extreme = kind == Aggregate::Min || kind == Aggregate::Max;
        for (const RowRef &r : m_scope) {
            if (!read.empty() && !read[std::size_t(r.dataset)])
                continue; // a row of another dataset would sum this dataset's current row again
            self->m_datasets[std::size_t(r.dataset)].current = r.row;
            const QVariant raw = argument->evaluate(*this);
            // Dates go only into bestDate and not into count or total, so Avg over dates is null
            // and Sum is 0.
            if (extreme && (raw.typeId() == QMetaType::QDate || raw.typeId() == QMetaType::QDateTime)) {
                const QDateTime d = raw.toDateTime();
                if (!bestDate.isValid() || (kind == Aggregate::Min ? d < bestDate : d > bestDate))
                    bestDate = d;
                continue;
            }
            const auto v = values::readNumber(raw);
            if (!v)
                continue;
            total += *v;
            ++count;
            if (!best || (kind == Aggregate::Min ? *v < *best : *v > *best))
                best = *v;
        }
        self->restore(saved);
        switch (kind) {
        case Aggregate::Sum: return total;
        case Aggregate::Avg: return count ? QVariant(total / count) : QVariant();
        default:
            // A date-time at midnight goes back as a QDate, so Min or Max over a date column gives
            // a date; dates are returned only when no number was read.
            if (bestDate.isValid() && !best)
                return bestDate.time() == QTime(0, 0) ? QVariant(bestDate.date()) : QVariant(bestDate);
            return best ? QVariant(*best) : QVariant();
        }
    }

    // RowState
    const data::Rows *rows(const QString &dataset) const override
    {
        // Unknown dataset names give nullptr rows and row -1.
        const int d = datasetIndex(dataset);
        return d < 0 ? nullptr : m_datasets[std::size_t(d)].rows;
    }
    int currentRow(const QString &dataset) const override
    {
        const int d = datasetIndex(dataset);
        return d < 0 ? -1 : m_datasets[std::size_t(d)].current;
    }
    QString bandDataset() const override { return m_bandDataset; }

    // After run(): the page count of each page's numbering.
    const std::vector<int> &pageTotals() const { return m_totals; }

    // After run(): the number and count printed on each page.
    std::vector<std::pair<int, int>> numbering() const
    {
        // One pair per page: the number printed on it and the page count of its numbering.
        std::vector<std::pair<int, int>> out;
        out.reserve(m_totals.size());
        for (std::size_t p = 0; p < m_totals.size(); ++p)
            out.emplace_back(pageNumber(int(p)), m_totals[p]);
        return out;
    }

private:
    // Page count of each page's numbering (the whole report, or the group that restarts it).
    std::vector<int> countPages() const
    {
        // Example: starts {0, 3} with 5 pages give pages 0 to 2 a total of 3 and pages 3 and 4 a
        // total of 2.
        std::vector<int> totals(static_cast<std::size_t>(m_pageCount));
        for (std::size_t i = 0; i < m_numberingStarts.size(); ++i) {
            const int from = m_numberingStarts[i];
            const int to = i + 1 < m_numberingStarts.size() ? m_numberingStarts[i + 1] : m_pageCount;
            for (int p = from; p < to; ++p)
                totals[std::size_t(p)] = to - from;
        }
        return totals;
    }

    // m_inCondition makes Page# and TotalPages# give numbers rather than marks while the condition
    // is tested.
    bool holds(const Expression &condition)
    {
        m_inCondition = true;
        const bool result = condition.test(*this);
        m_inCondition = false;
        return result;
    }

    // Index of the page being laid out; 0 before the first startPage.
    int currentPage() const { return qMax(0, m_pageCount - 1); }

    // The number printed on page index p: counted from the start of its numbering.
    int pageNumber(int p) const
    {
        // The last numbering start at or before p counts; starts only grow, since RestartPages
        // appends the current page. Example: starts {0, 3} and p 4 print 2.
        int start = 0;
        for (int s : m_numberingStarts)
            if (s <= p)
                start = s;
        return p - start + 1;
    }

    // Names match without case and the first match wins; an empty name is no dataset.
    int datasetIndex(const QString &name) const
    {
        if (name.isEmpty())
            return -1;
        for (std::size_t i = 0; i < m_datasets.size(); ++i)
            if (m_datasets[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }

    // Which datasets an expression reads; empty when it reads none.
    std::vector<bool> datasetsRead(const Expression &e) const
    {
        // Gathers the dataset/field pairs the expression reads and marks each known dataset,
        // sizing the vector only once a known one is found.
        QList<QPair<QString, QString>> fields;
        e.collectFields(&fields);
        std::vector<bool> read;
        for (const auto &f : fields) {
            const int d = datasetIndex(f.first);
            if (d < 0)
                continue;
            read.resize(m_datasets.size());
            read[std::size_t(d)] = true;
        }
        return read;
    }

    // Snapshots every dataset cursor in m_datasets order; restore writes such a snapshot back.
    std::vector<int> currents() const
    {
        std::vector<int> c;
        c.reserve(m_datasets.size());
        for (const Dataset &d : m_datasets)
            c.push_back(d.current);
        return c;
    }
    void restore(const std::vector<int> &c)
    {
        // The bound on both sizes lets an empty or shorter snapshot restore only what it holds.
        for (std::size_t i = 0; i < c.size() && i < m_datasets.size(); ++i)
            m_datasets[i].current = c[i];
    }

    void setScope(QList<RowRef> scope) { m_scope = std::move(scope); }

    // ---- compilation -------------------------------------------------------------------

    void compileBands()
    {
        const QList<Band> &bands = m_report.tmpl.bands;
        m_compiled.reserve(bands.size()); // pointers into m_compiled stay valid
        for (const Band &b : bands) {
            CompiledBand cb;
            cb.band = &b;
            // These labels prefix TemplateError messages so they name the band or object.
            const QString where = QStringLiteral("Banda %1").arg(b.name);
            cb.visible = compile(b.visibleWhen, where);
            cb.condition = compile(b.condition, where);
            cb.newPage = compile(b.newPageWhen, where);
            for (const ReportObject &o : b.objects) {
                CompiledObject co;
                co.object = &o;
                const QString owhere = QStringLiteral("Objeto %1 da banda %2").arg(o.name, b.name);
                // TextExpression::parse throws TemplateError itself, so it is wrapped here the way
                // compile wraps conditions.
                try {
                    co.text = TextExpression::parse(o.text);
                } catch (const TemplateError &e) {
                    throw TemplateError(owhere + QStringLiteral(": ") + e.message());
                }
                co.visible = compile(o.visibleWhen, owhere);
                co.highlight = compile(o.highlightWhen, owhere);
                co.normal = makeStyle(o, o.color);
                // The highlighted style exists only with a highlight condition; render checks it
                // before testing the condition.
                if (!co.highlight.isEmpty())
                    co.highlighted = makeStyle(o, o.highlightColor);
                if (o.kind == ObjectKind::Text)
                    co.fitter = std::make_shared<TextFitter>(o, co.normal);
                cb.objects.append(co);
            }
            // Bands are compiled in template order, which the section grouping below relies on.
            m_compiled.push_back(std::move(cb));
        }
        // Sections follow template order: a header, group header or master after a master closes
        // the current section and starts the next.
        Section cur;
        const CompiledBand *waiting = nullptr; // first band of cur that needs a master after it
        // A section with a master is kept; one without whose header or group header came first is
        // an error, as that band could never print.
        const auto flush = [&] {
            if (cur.master)
                m_sections.append(cur);
            else if (waiting)
                neverPrinted(*waiting->band, QStringLiteral("não há banda master-data depois dela"));
            cur = Section();
            waiting = nullptr;
        };
        for (const CompiledBand &cb : m_compiled) {
            const Band &b = *cb.band;
            switch (b.type) {
            case BandType::ReportTitle: m_title = &cb; break;
            case BandType::PageHeader: m_pageHeader = &cb; break;
            case BandType::ColumnHeader: m_columnHeader = &cb; break;
            case BandType::ReportSummary: m_summary = &cb; break;
            case BandType::PageFooter: m_pageFooter = &cb; break;
            case BandType::Header:
                if (cur.master) flush();
                cur.header = &cb;
                // waiting keeps the first band that needs a master, for the error message.
                waiting = waiting ? waiting : &cb;
                break;
            case BandType::GroupHeader:
                if (cur.master) flush();
                cur.groups.append(&cb);
                cur.groupFooters.append(nullptr);
                waiting = waiting ? waiting : &cb;
                break;
            case BandType::MasterData:
                if (cur.master) flush();
                cur.master = &cb;
                break;
            case BandType::DetailData:
                // neverPrinted does not return, so a detail is only appended to a section that has
                // a master.
                if (!cur.master)
                    neverPrinted(b, QStringLiteral("não há banda master-data antes dela"));
                cur.details.append(&cb);
                break;
            case BandType::GroupFooter: {
                // A footer goes to the innermost group named by footerOf, or, when unnamed, to the
                // innermost group still without one. With groups A then B and two unnamed footers,
                // the first closes B and the second A.
                int index = -1;
                for (int i = int(cur.groups.size()) - 1; i >= 0; --i) {
                    const bool named = !b.footerOf.isEmpty() && cur.groups[i]->band->name == b.footerOf;
                    if (named || (b.footerOf.isEmpty() && !cur.groupFooters[i])) {
                        index = i;
                        break;
                    }
                }
                if (index < 0)
                    neverPrinted(b, b.footerOf.isEmpty() ? QStringLiteral("não há cabeçalho de grupo sem rodapé antes dela")
                                                         : QStringLiteral("não há cabeçalho de grupo \"%1\"").arg(b.footerOf));
                // index is at least 0 here, as neverPrinted throws otherwise.
                cur.groupFooters[index] = &cb;
                break;
            }
            case BandType::Footer:
                if (!cur.master)
                    neverPrinted(b, QStringLiteral("não há banda master-data antes dela"));
                cur.footer = &cb;
                break;
            }
        }
        // Closes the last section.
        flush();
    }

    // Names the band, or a placeholder when unnamed, its type and the reason in the message.
    [[noreturn]] static void neverPrinted(const Band &b, const QString &why)
    {
        throw TemplateError(QStringLiteral("A banda %1 (%2) nunca seria impressa: %3.")
                                .arg(b.name.isEmpty() ? QStringLiteral("sem nome") : b.name, bandTypeName(b.type), why));
    }

    // ---- walking the data ----------------------------------------------------------------

    QList<RowRef> rowsOf(int dataset, const QList<int> &rows) const
    {
        // Pairs each row index with the same dataset index for use as an aggregate scope.
        QList<RowRef> out;
        out.reserve(rows.size());
        for (int r : rows)
            out.append({dataset, r});
        return out;
    }

    // A negative dataset, a master with no dataset, leaves every cursor alone.
    void setCurrent(int dataset, int row)
    {
        if (dataset >= 0)
            m_datasets[std::size_t(dataset)].current = row;
    }

    void walkSection(const Section &s)
    {
        // A master without a dataset prints once with an empty scope; a named dataset that is
        // unknown or empty prints nothing, header and footer included.
        const int d = datasetIndex(s.master->band->dataset);
        const int n = d < 0 ? (s.master->band->dataset.isEmpty() ? 1 : 0) : m_datasets[std::size_t(d)].rows->size();
        if (n == 0)
            return;
        QList<int> all;
        for (int i = 0; i < n; ++i)
            all.append(i);
        const QList<RowRef> scope = d < 0 ? QList<RowRef>() : rowsOf(d, all);
        // Every master row of a printed section joins the summary's scope.
        m_summaryScope += scope;
        setCurrent(d, 0);
        bool headerRepeats = false;
        if (s.header) {
            setScope(scope);
            // The break comes before the header; it has an effect only if the page already holds
            // data.
            if (!s.header->newPage.isEmpty() && holds(s.header->newPage))
                feed({Event::PageBreak, {}, {}});
            headerRepeats = emitBand(*s.header, true, s.header->band->reprint);
        }
        walkGroups(s, d, 0, all);
        // The pop comes after all groups and rows, so the header repeats at the top of every page
        // the section's body reaches.
        if (headerRepeats)
            feed({Event::PopRepeat, {}, {}});
        if (s.footer) {
            // The footer reads the section's last row and aggregates over all its rows.
            setCurrent(d, n - 1);
            setScope(scope);
            emitBand(*s.footer, true, false);
        }
    }

    // At the deepest level every row prints; otherwise the rows split into runs of consecutive
    // equal group keys, compared as display text. Rows are not sorted: keys A, A, B, A give three
    // runs, [A, A], [B] and [A].
    void walkGroups(const Section &s, int d, int level, const QList<int> &rows)
    {
        if (level == s.groups.size()) {
            for (int r : rows)
                printRow(s, d, r);
            return;
        }
        const CompiledBand &group = *s.groups[level];
        QList<QList<int>> runs;
        QString last;
        for (int r : rows) {
            setCurrent(d, r);
            const QString key = values::displayText(group.condition.evaluate(*this));
            if (runs.isEmpty() || key != last)
                runs.append(QList<int>());
            runs.last().append(r);
            last = key;
        }
        for (const QList<int> &run : runs) {
            setCurrent(d, run.first());
            const QList<RowRef> scope = d < 0 ? QList<RowRef>() : rowsOf(d, run);
            // A restart forces a page break first, so the group opens a page whose index becomes a
            // new numbering start.
            if (group.band->restartPages) {
                feed({Event::PageBreak, {}, {}});
                feed({Event::RestartPages, {}, {}});
            } else if (!group.newPage.isEmpty() && holds(group.newPage)) {
                feed({Event::PageBreak, {}, {}});
            }
            const bool keep = group.band->keepTogether;
            // The whole group, header, nested groups, rows and footer, collects into one block; a
            // nested keep-together group becomes a block inside it.
            if (keep)
                m_collecting.emplace_back();
            setScope(scope);
            const bool repeats = emitBand(group, true, group.band->reprint);
            walkGroups(s, d, level + 1, run);
            if (repeats)
                feed({Event::PopRepeat, {}, {}});
            if (const CompiledBand *footer = s.groupFooters[level]) {
                // The group footer reads the run's last row and aggregates over the run.
                setCurrent(d, run.last());
                setScope(scope);
                emitBand(*footer, true, false);
            }
            if (keep) {
                Event block{Event::Block, {}, std::move(m_collecting.back())};
                m_collecting.pop_back();
                feed(std::move(block));
            }
        }
    }

    // Prints the master for row r, then each detail band whose dataset is known: every detail row
    // whose detailField text equals the master's masterField text, or all its rows when the link
    // is not set. Each master row scans the detail dataset from the start.
    void printRow(const Section &s, int d, int r)
    {
        setCurrent(d, r);
        if (!s.master->newPage.isEmpty() && holds(s.master->newPage))
            feed({Event::PageBreak, {}, {}});
        BandInstance b = render(*s.master, true);
        // The row goes with the band so that the page footer's sums cover the rows placed on its
        // page.
        b.row = {d, r};
        feed({Event::Band, std::move(b), {}});
        for (const CompiledBand *detail : s.details) {
            const int dd = datasetIndex(detail->band->dataset);
            if (dd < 0)
                continue;
            const data::Rows &rows = *m_datasets[std::size_t(dd)].rows;
            const Band &db = *detail->band;
            const bool linked = !db.masterField.isEmpty() && !db.detailField.isEmpty();
            const QString key = linked ? values::displayText(field(s.master->band->dataset, db.masterField)) : QString();
            for (int i = 0; i < rows.size(); ++i) {
                if (linked && values::displayText(rows.value(i, db.detailField)) != key)
                    continue;
                setCurrent(dd, i);
                BandInstance bi = render(*detail, true);
                bi.row = {dd, i};
                // Detail rows are added to the summary's scope as they print, only those linked to
                // a printed master.
                m_summaryScope.append(bi.row);
                feed({Event::Band, std::move(bi), {}});
            }
        }
    }

    // True when the band was pushed as a repeated header: the caller pops it, and only then.
    bool emitBand(const CompiledBand &cb, bool dataFlow, bool repeat)
    {
        // A hidden band feeds nothing and pushes no repeat, so the caller has nothing to pop.
        BandInstance b = render(cb, dataFlow);
        if (b.hidden)
            return false;
        feed({Event::Band, b, {}});
        if (!repeat)
            return false;
        // The band is fed once for this page and then kept as a repeat, placed again by every
        // later startPage until popped.
        feed({Event::PushRepeat, std::move(b), {}});
        return true;
    }

    // ---- rendering one band ----------------------------------------------------------------

    QImage image(const QString &path)
    {
        // Images are cached by exact path, null ones too, so a path that fails is read only once
        // per run.
        if (path.trimmed().isEmpty())
            return {};
        const auto it = m_images.constFind(path);
        if (it != m_images.constEnd())
            return it.value();
        const QImage img = ImageFile::read(path);
        m_images.insert(path, img);
        return img;
    }

    // Renders a band's items relative to its corner; m_bandDataset is set first because conditions
    // and Line# read it. A hidden band comes back with no items and height 0.
    BandInstance render(const CompiledBand &cb, bool dataFlow)
    {
        BandInstance inst;
        inst.dataFlow = dataFlow;
        m_bandDataset = (cb.band->type == BandType::MasterData || cb.band->type == BandType::DetailData)
                            ? cb.band->dataset : QString();
        if (!cb.visible.isEmpty() && !holds(cb.visible)) {
            inst.hidden = true;
            return inst;
        }
        // Designed top and bottom, how much the object grew, and its index in inst.items.
        struct Placed { double top; double bottom; double growth; int index; }; // as designed
        std::vector<Placed> placed;
        for (const CompiledObject &co : cb.objects) {
            const ReportObject &o = *co.object;
            // A hidden object leaves no item and pushes nothing down.
            if (!co.visible.isEmpty() && !holds(co.visible))
                continue;
            double growth = 0;
            PageItem item;
            item.kind = itemKind(o.kind);
            item.rect = o.rect;
            item.style = co.normal;
            switch (o.kind) {
            case ObjectKind::Text: {
                if (co.highlighted && holds(co.highlight))
                    item.style = co.highlighted;
                // The object's format is applied to the numeric values of the text's bracketed
                // parts.
                const QString text = co.text.evaluate(*this, o.format);
                TextFitter::Fitted fitted = co.fitter->fit(text, item.style);
                item.lines = std::move(fitted.lines);
                item.style = std::move(fitted.style);
                // Every line prints whole: a value with more lines than the box holds, or a
                // line whose font is taller than the box (the painter would clip the tails
                // of its letters), makes the object, and its band, taller.
                const double lh = item.style->lineHeight;
                const double needed = item.lines.size() * lh + 2 * kTextVPadding;
                // room is how many lines fit inside the padding. With padding 1, height 10 and
                // line height 4, room is 2, so three lines need 14 and grow the object by 4.
                const int room = qMax(1, int(std::floor((o.rect.height() - 2 * kTextVPadding) / lh + 1e-6)));
                const bool clipped = !item.lines.isEmpty() && item.lines.size() * lh + kTextVPadding > o.rect.height() + 1e-6;
                // A stretching object grows whenever its lines need more than its box; any other
                // grows only past room or when clipped. An object never shrinks below its design.
                if (needed > o.rect.height() && (o.stretch || item.lines.size() > room || clipped)) {
                    growth = needed - o.rect.height();
                    item.rect.setHeight(needed);
                    inst.grew = true;
                }
                break;
            }
            case ObjectKind::Image:
                // The object's evaluated text is the image path.
                item.image = image(co.text.evaluate(*this));
                break;
            case ObjectKind::Code128:
            case ObjectKind::QrCode:
                // A barcode or QR code carries its evaluated text as a single line.
                item.lines = QStringList{co.text.evaluate(*this)};
                break;
            case ObjectKind::Line:
            case ObjectKind::Rectangle:
                break;
            }
            if (m_report.hooks.beforePrint)
                m_report.hooks.beforePrint(o, *this, item);
            // Positions are the designed ones, not the grown height, and the index is taken before
            // the append.
            placed.push_back({o.rect.top(), o.rect.bottom(), growth, int(inst.items.size())});
            inst.items.append(std::move(item));
        }
        // Objects under a grown object move down with it, and with everything it was pushed
        // by. Designers stack lines overlapping by a fraction of a millimetre: that counts as
        // under.
        constexpr double overlap = 1.0;
        // stable_sort keeps template order among objects with the same top.
        std::stable_sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) { return a.top < b.top; });
        std::vector<double> shifts(placed.size(), 0.0);
        // Each object is pushed by every object above it whose bottom is at most the overlap below
        // its top, by that object's shift plus its growth, and the largest wins; horizontal
        // position is not considered. A (0 to 5) grows 4, B at 4.5 shifts 4, and C at 10 also
        // shifts 4.
        for (std::size_t i = 0; i < placed.size(); ++i) {
            for (std::size_t j = 0; j < i; ++j)
                if (placed[j].top < placed[i].top - 1e-6 && placed[i].top >= placed[j].bottom - overlap)
                    shifts[i] = qMax(shifts[i], shifts[j] + placed[j].growth);
            inst.items[placed[i].index].rect.translate(0, shifts[i]);
        }
        // A band that did not grow keeps its designed height; one that grew is as tall as its
        // lowest item, never less than designed.
        inst.height = cb.band->height;
        for (const PageItem &it : inst.items)
            if (inst.grew)
                inst.height = qMax(inst.height, it.rect.bottom());
        // The cursors at render time, so a page started for this band shows this band's rows in
        // its headers.
        inst.currents = currents();
        return inst;
    }

    // ---- placing on pages ------------------------------------------------------------------

    double leftMargin() const
    {
        // m_pageCount is one-based, so with mirrored margins the second, fourth and later even
        // pages take the right margin on the left.
        const bool even = m_pageCount % 2 == 0;
        return m_page.mirror && even ? m_page.right : m_page.left;
    }
    double bottomLimit() const
    {
        // The body stops above the bottom margin and the height reserved for this page's footer.
        return m_page.size().height() - m_page.bottom - m_footerHeight;
    }
    // The room a column has from its top, used to tell whether moving on could help.
    double freshSpace() const { return bottomLimit() - m_columnTop; }

    // state is the cursors of the band that opens the page; the headers and the footer's reserved
    // height are worked out with it, then the walk's cursors are restored. Repeated headers go
    // below the page and column headers, and columns start under them.
    void startPage(const std::vector<int> &state)
    {
        m_current = Page();
        ++m_pageCount;
        m_y = m_page.top;
        m_column = 0;
        m_pageHasData = false;
        m_pageRows.clear();
        const std::vector<int> saved = currents();
        restore(state);
        if (m_pageHeader) {
            // Page and column headers get an empty scope, so their aggregates see no rows.
            setScope({});
            const BandInstance b = render(*m_pageHeader, false);
            if (!b.hidden)
                put(b, false);
        }
        if (m_columnHeader) {
            const BandInstance b = render(*m_columnHeader, false);
            if (!b.hidden)
                put(b, false);
        }
        m_footerHeight = footerHeight();
        restore(saved);
        // Repeats go in with dataFlow true, into column 0, the column just reset.
        for (const BandInstance &r : m_repeats)
            put(r, true);
        m_columnTop = m_y;
    }

    // The room the page footer takes at the foot of the page, as laid out with the row the
    // page starts with: a long FRASE or a wrapped signature name makes it taller than the
    // template's band, and the body must stop above it, not run under it.
    double footerHeight()
    {
        if (!m_pageFooter)
            return 0;
        setScope({});
        const BandInstance b = render(*m_pageFooter, false);
        // A footer hidden at this point still reserves its designed height.
        return b.hidden ? m_pageFooter->band->height : qMax(b.height, m_pageFooter->band->height);
    }

    void finishPage()
    {
        // The footer is laid out with the cursors of the last band placed and a scope of this
        // page's rows, so its sums cover this page only.
        if (m_pageFooter) {
            const std::vector<int> saved = currents();
            if (!m_lastPlaced.empty())
                restore(m_lastPlaced);
            setScope(m_pageRows);
            BandInstance b = render(*m_pageFooter, false);
            restore(saved);
            if (!b.hidden) {
                // Where the body was made to stop; a footer that grew with the page's own
                // rows past that goes no higher than the body's end.
                const double foot = m_page.size().height() - m_page.bottom;
                // Example: foot 280, reserved 20, body ending at 255 and the footer now 40 tall:
                // max(240, min(255, 260)) puts it at 255, just under the body.
                m_y = qMax(foot - qMax(b.height, m_pageFooter->band->height), qMin(m_y, foot - m_footerHeight));
                put(b, false);
            }
        }
        if (m_sink) {
            const int p = currentPage();
            const std::size_t i = std::size_t(p);
            // Numbers are filled in now with the earlier pass's totals, or a total of 0 when there
            // was none.
            if (m_fillNumbers)
                Layout::numberPage(m_current, pageNumber(p), i < m_knownTotals.size() ? m_knownTotals[i] : 0);
            m_sink(std::move(m_current));
        } else {
            m_doc.pages.append(std::move(m_current));
        }
        m_current = Page();
        // The callback gets the count of pages done; returning false throws Layout::Cancelled out
        // of the layout.
        if (m_progress && !m_progress(m_pageCount))
            throw Layout::Cancelled();
    }

    void newPage(const std::vector<int> &state)
    {
        finishPage();
        startPage(state);
    }

    void put(const BandInstance &b, bool dataFlow)
    {
        // Data bands shift right by whole column widths plus gaps; other bands start at the left
        // margin. Each placed band moves m_y down by its height.
        const double x0 = leftMargin() + (dataFlow ? m_column * (m_page.columnWidth() + m_page.columnGap) : 0);
        Page &page = m_current;
        for (PageItem item : b.items) {
            item.rect.translate(x0, m_y);
            page.items.append(std::move(item));
        }
        m_y += b.height;
    }

    // Splits a band at height `at`: what fits stays in `first`, the rest moves to the result.
    static BandInstance split(BandInstance &first, double at)
    {
        BandInstance rest;
        rest.dataFlow = first.dataFlow;
        rest.currents = first.currents;
        rest.row = first.row;
        QList<PageItem> keep;
        for (PageItem &item : first.items) {
            // Items wholly above the cut stay; items wholly below move up by the cut.
            if (item.rect.bottom() <= at + 1e-6) {
                keep.append(std::move(item));
                continue;
            }
            if (item.rect.top() >= at - 1e-6) {
                item.rect.translate(0, -at);
                rest.items.append(std::move(item));
                continue;
            }
            // A paragraph splits by whole lines. With five lines and room for four, the single
            // line left over is avoided by keeping three and moving two; room for only one keeps
            // none and moves it all.
            if (item.kind == PageItem::Kind::Text && item.lines.size() > 1) {
                const double lh = item.style->lineHeight;
                int fit = int(std::floor((at - item.rect.top() - kTextVPadding) / lh + 1e-6));
                // No single line of a paragraph alone at the foot or the head of a page.
                if (item.lines.size() - fit == 1)
                    --fit;
                if (fit == 1)
                    fit = 0;
                if (fit > 0 && fit < item.lines.size()) {
                    PageItem tail = item;
                    tail.lines = item.lines.mid(fit);
                    tail.rect = QRectF(item.rect.left(), 0, item.rect.width(), tail.lines.size() * lh + 2 * kTextVPadding);
                    item.lines = item.lines.mid(0, fit);
                    // The kept part reaches down to the cut.
                    item.rect.setHeight(at - item.rect.top());
                    keep.append(std::move(item));
                    rest.items.append(std::move(tail));
                    continue;
                }
            }
            // An item that straddles the cut and cannot be split moves whole to the top of the
            // rest.
            item.rect.moveTop(0);
            rest.items.append(std::move(item));
        }
        first.items = std::move(keep);
        // The first part ends at the cut, and the rest is as tall as its lowest item.
        first.height = at;
        for (const PageItem &item : rest.items)
            rest.height = qMax(rest.height, item.rect.bottom());
        return rest;
    }

    // The small tolerance lets a band that fills the space exactly still fit.
    bool fits(double h) const { return m_y + h <= bottomLimit() + 1e-6; }

    // Moves to the next column, or to a new page after the last column.
    void advance(const std::vector<int> &state)
    {
        // The next column restarts at m_columnTop, under the headers and repeats.
        if (m_column + 1 < m_page.columns) {
            ++m_column;
            m_y = m_columnTop;
            return;
        }
        newPage(state);
    }

    // A band that does not fit is split only if it grew or is taller than a fresh column, and more
    // than 1 of space is left; the first part is placed and the rest carries on in the next column
    // or page. When nothing of it fits above the cut the split is merged back, and a band that
    // still cannot fit at a column's top prints as it is.
    void placeBand(BandInstance b)
    {
        if (b.hidden)
            return;
        const bool flow = b.dataFlow;
        while (!fits(b.height)) {
            const bool atTop = m_y <= m_columnTop + 1e-6;
            const double space = bottomLimit() - m_y;
            const bool splittable = b.grew || b.height > freshSpace();
            if (splittable && space > 1) {
                BandInstance rest = split(b, space);
                if (!b.items.isEmpty()) {
                    putData(b, flow);
                    // The next page's headers read the cursors of the band being split.
                    advance(rest.currents);
                    b = std::move(rest);
                    continue;
                }
                b = merge(std::move(b), std::move(rest));
            }
            if (atTop)
                break; // taller than a page and cannot be split: print it as it is
            advance(b.currents);
        }
        putData(b, flow);
    }

    static BandInstance merge(BandInstance first, BandInstance rest)
    {
        // Nothing fitted above the split: undo it by shifting the rest back.
        const double at = first.height;
        for (PageItem &item : rest.items) {
            item.rect.translate(0, at);
            first.items.append(std::move(item));
        }
        first.height = at + rest.height;
        return first;
    }

    // Data bands mark the page as holding data and record their row for the page footer; every
    // placed band records its cursors for the footer.
    void putData(const BandInstance &b, bool flow)
    {
        put(b, flow);
        if (flow) {
            m_pageHasData = true;
            if (b.row.dataset >= 0)
                m_pageRows.append(b.row);
        }
        m_lastPlaced = b.currents;
    }

    // The sum of the visible band heights, grown ones included, through nested blocks; breaks and
    // repeats add nothing.
    static double blockHeight(const std::vector<Event> &events)
    {
        double h = 0;
        for (const Event &e : events) {
            if (e.kind == Event::Band && !e.band.hidden)
                h += e.band.height;
            else if (e.kind == Event::Block)
                h += blockHeight(e.block);
        }
        return h;
    }

    // The cursors of the block's first band, hidden or not, so a page started for the block shows
    // its first row in the headers.
    static const std::vector<int> *firstState(const std::vector<Event> &events)
    {
        for (const Event &e : events) {
            if (e.kind == Event::Band)
                return &e.band.currents;
            if (e.kind == Event::Block)
                if (const auto *s = firstState(e.block))
                    return s;
        }
        return nullptr;
    }

    // While keep-together groups are open, events go to the innermost one's block; otherwise they
    // are placed at once.
    void feed(Event e)
    {
        if (!m_collecting.empty()) {
            m_collecting.back().push_back(std::move(e));
            return;
        }
        process(std::move(e));
    }

    void process(Event e)
    {
        switch (e.kind) {
        case Event::Band:
            placeBand(std::move(e.band));
            break;
        case Event::PageBreak:
            // A break on a page without data rows does nothing, so a break right after another, or
            // before any row, does not leave an empty page.
            if (m_pageHasData)
                newPage(currents());
            break;
        case Event::PushRepeat:
            m_repeats.append(std::move(e.band));
            break;
        case Event::PopRepeat:
            if (!m_repeats.isEmpty())
                m_repeats.removeLast();
            break;
        case Event::RestartPages:
            // The current page becomes a numbering start unless it already is one, such as the
            // first page.
            if (m_numberingStarts.back() != currentPage())
                m_numberingStarts.push_back(currentPage());
            break;
        case Event::Block: {
            const double h = blockHeight(e.block);
            // A block moves on only when it does not fit, the page already has data, and it would
            // fit a fresh column; a block taller than that flows and splits like any bands.
            if (!fits(h) && m_pageHasData && h <= freshSpace()) {
                const std::vector<int> *state = firstState(e.block);
                advance(state ? *state : currents());
            }
            for (Event &inner : e.block)
                process(std::move(inner));
            break;
        }
        }
    }

    void finalizePageNumbers()
    {
        for (int p = 0; p < m_doc.pages.size(); ++p)
            Layout::numberPage(m_doc.pages[p], pageNumber(p), m_totals[std::size_t(p)]);
    }

    // The report must outlive the Run: compiled bands point into its template.
    const Report &m_report;
    Layout::Progress m_progress;
    PageSetup m_page;
    std::vector<Dataset> m_datasets;
    std::vector<CompiledBand> m_compiled;
    QList<Section> m_sections;
    const CompiledBand *m_title = nullptr;
    const CompiledBand *m_pageHeader = nullptr;
    const CompiledBand *m_columnHeader = nullptr;
    const CompiledBand *m_summary = nullptr;
    const CompiledBand *m_pageFooter = nullptr;
    double m_footerHeight = 0; // the page footer's laid-out height on the current page

    // The dataset of the band being rendered, for Line#; empty for bands that are not data bands.
    QString m_bandDataset;
    // The rows aggregates run over, set before each band is rendered.
    QList<RowRef> m_scope;
    // Every master and detail row printed, for the report summary.
    QList<RowRef> m_summaryScope;
    QHash<QString, QImage> m_images;

    Document m_doc;
    Page m_current;
    // Pages started so far, counting from 1.
    int m_pageCount = 0;
    // Where the next band goes on the current page.
    double m_y = 0;
    double m_columnTop = 0;
    int m_column = 0;
    bool m_pageHasData = false;
    // Rows placed on the current page, the page footer's scope.
    QList<RowRef> m_pageRows;
    // Repeated headers placed under the headers of each new page, innermost last.
    QList<BandInstance> m_repeats;
    // Cursors of the last band placed, for the page footer.
    std::vector<int> m_lastPlaced;
    std::vector<int> m_knownTotals;
    Layout::PageSink m_sink;
    bool m_fillNumbers = true;
    std::vector<int> m_totals;
    std::vector<int> m_numberingStarts{0}; // first page index of each page numbering
    bool m_inCondition = false;
    // A stack of blocks being collected, one for each open keep-together group.
    std::vector<std::vector<Event>> m_collecting;
};

} // namespace

void Layout::stream(const Report &report, const PageSink &sink, const Progress &progress)
{
    // Printed page counts are known only at the end: count first, then lay out again.
    std::vector<int> totals;
    // A sink gets each page numbered as it is finished, so texts that read TotalPages# also need
    // the counting pass here.
    if (conditionsReadTotalPages(report.tmpl) || textsReadTotalPages(report.tmpl)) {
        // The counting pass drops its pages; only the page totals are kept.
        Run counting(report, progress, {}, [](Page &&) {});
        counting.run();
        totals = counting.pageTotals();
    }
    Run(report, progress, std::move(totals), sink).run();
}

// Replaces both marks in every line of every item; a total of 0 means the count was not known.
void Layout::numberPage(Page &page, int number, int total)
{
    const QString n = QString::number(number);
    const QString count = QString::number(total);
    for (PageItem &item : page.items)
        for (QString &line : item.lines)
            if (line.contains(kPageMark) || line.contains(kTotalPagesMark))
                line.replace(kPageMark, n).replace(kTotalPagesMark, count);
}

// Pages are packed with their marks in place; numbering keeps each page's number and count for
// filling them in later.
PackedPages Layout::pack(const Report &report, const Progress &progress)
{
    PackedPages pages;
    pages.pageSize = report.tmpl.page.size();
    pages.title = report.tmpl.title;
    // Printed numbers go in as marks and are filled in as each page is unpacked, so only a
    // condition reading the page count needs a counting pass.
    std::vector<int> totals;
    if (conditionsReadTotalPages(report.tmpl)) {
        Run counting(report, progress, {}, [](Page &&) {});
        counting.run();
        totals = counting.pageTotals();
    }
    Run packing(report, progress, std::move(totals), [&pages](Page &&page) { pages.append(page); }, false);
    packing.run();
    // The numbers come from this pass's own totals, which count the pages exactly.
    pages.numbering = packing.numbering();
    return pages;
}

// Texts get their marks filled after the last page, so a single pass does unless a condition reads
// TotalPages#; then a counting pass gives the totals to a second one.
Document Layout::run(const Report &report, const Progress &progress)
{
    if (!conditionsReadTotalPages(report.tmpl))
        return Run(report, progress).run();
    Run counting(report, progress, {}, [](Page &&) {});
    counting.run();
    return Run(report, progress, counting.pageTotals()).run();
}

} // namespace reports
