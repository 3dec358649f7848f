/*
 * Adds a range graphic to laboratory result reports, showing where RESULTADO falls between the
 * limits LIM and LSM as a picture and as the text variable "LaudoGrafico". A row's limits come
 * from the row itself, or, when either is missing, from DefinitionLimits by exam and control.
 * Those lookups are cached in a State shared between the object and the hooks that bind installs.
 * The hooks chain to those already installed: the variable hook answers "LaudoGrafico" with
 * text(), and the before-print hook gives images whose names start with "ImagemLaudoGrafico" a
 * drawn picture. bind also removes the range memos from result bands and adds a picture object
 * where the template asks for one. Pictures are drawn over a background read once and shared
 * through a locked cache keyed by shape.
 */
#include "reports/LaudoGrafico.h"

#include "reports/engine/ImageFile.h"
#include "reports/engine/Values.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QMutex>
#include <QPainter>

#include <cmath>
#include <functional>

namespace reports {

namespace {

const QString kPicturePrefix = QStringLiteral("ImagemLaudoGrafico");
const QString kMemoPrefix = QStringLiteral("MemoLaudoGrafico");
const QString kVariable = QStringLiteral("LaudoGrafico");

// The picture's background, looked for once per run of the program: a later change of the
// file is not seen until the next start.
const QImage &background()
{
    static const QImage image = [] {
        // The program's folder is searched before the current one, and laudos.jpg before laudo.jpg
        // in each. The first readable non-empty image is stretched to kWidth by kHeight; if none
        // is found the result is a null image.
        const QStringList folders = {QCoreApplication::applicationDirPath(), QDir::currentPath()};
        for (const QString &folder : folders)
            for (const QString &name : {QStringLiteral("laudos.jpg"), QStringLiteral("laudo.jpg")}) {
                const QString path = QDir(folder).filePath(name);
                if (!QFileInfo::exists(path))
                    continue;
                const QImage img = ImageFile::read(path);
                if (img.width() > 0 && img.height() > 0)
                    return img.scaled(TLaudoGraficoReport::kWidth, TLaudoGraficoReport::kHeight,
                                      Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
            }
        return QImage();
    }();
    return image;
}

struct Scale
{
    // The reference range widened by 35% of its width on each side.
    double low = 0;
    double high = 0;
    // Position of v on a scale of `steps`, rounding halves to even. The limits always fall
    // on exact halves of the 17-step text scale (0.35 / 1.7 of it), which floating point
    // lands a hair either side of: a hair from a half counts as the half.
    int at(double v, int steps) const
    {
        // Values beyond the widened range are clamped to its ends. Example: LIM 10 and LSM 20 give
        // low 6.5 and high 23.5; on 17 steps, 10 lands at 3.5, which is rounded to 4, 20 at 13.5,
        // rounded to 14, and a result of 15 at 8.5, rounded to 8.
        const double t = qBound(0.0, (v - low) / (high - low), 1.0) * steps;
        const double whole = std::floor(t);
        if (std::fabs(t - whole - 0.5) < 1e-9)
            return int(std::fmod(whole, 2.0) == 0 ? whole : whole + 1);
        return int(std::nearbyint(t));
    }
};

std::optional<Scale> scaleOf(const TLaudoGraficoReport::Values &v)
{
    // A scale needs a result and both limits, with LIM strictly below LSM; equal or reversed
    // limits draw no graphic.
    if (!v.result || !v.lim || !v.lsm || !(*v.lim < *v.lsm))
        return std::nullopt;
    const double margin = 0.35 * (*v.lsm - *v.lim);
    Scale s{*v.lim - margin, *v.lsm + margin};
    // The negated test also rejects a width that is NaN.
    if (!(s.high - s.low > 0))
        return std::nullopt;
    return s;
}

// Only data bands qualify. A band bound to the bound dataset always does, matched in any letter
// case. A band on another dataset qualifies only if that dataset has RESULTADO, C_EXAME and
// CONTROLE columns.
bool isResultBand(const Band &b, const QString &bound, const QMap<QString, data::Rows> &datasets)
{
    if (b.type != BandType::MasterData && b.type != BandType::DetailData)
        return false;
    if (b.dataset.isEmpty())
        return false;
    if (b.dataset.compare(bound, Qt::CaseInsensitive) == 0)
        return true;
    for (auto it = datasets.constBegin(); it != datasets.constEnd(); ++it)
        if (it.key().compare(b.dataset, Qt::CaseInsensitive) == 0)
            return it->indexOf(QStringLiteral("RESULTADO")) >= 0 && it->indexOf(QStringLiteral("C_EXAME")) >= 0
                && it->indexOf(QStringLiteral("CONTROLE")) >= 0;
    return false;
}

} // namespace

// Each bind replaces the State, so the cache and the lookup count start fresh per bind; lookups
// counts calls to DefinitionLimits.
struct TLaudoGraficoReport::State
{
    QString dataset;
    DefinitionLimits *limits = nullptr;
    QHash<QString, std::pair<QVariant, QVariant>> cache; // "exam|control" -> LIM, LSM
    int lookups = 0;
};

TLaudoGraficoReport::TLaudoGraficoReport(DefinitionLimits *limits)
    : m_state(std::make_shared<State>()), m_limits(limits)
{
    m_state->limits = limits;
}

TLaudoGraficoReport::~TLaudoGraficoReport() = default;

// The new source reaches the hooks already installed through the shared State, as well as later
// binds.
void TLaudoGraficoReport::setLimits(DefinitionLimits *limits)
{
    m_limits = limits;
    m_state->limits = limits;
}

int TLaudoGraficoReport::lookups() const { return m_state->lookups; }

TLaudoGraficoReport::Values TLaudoGraficoReport::valuesAt(const data::Rows &rows, int row)
{
    return readValues(*m_state, rows, row);
}

TLaudoGraficoReport::Values TLaudoGraficoReport::readValues(State &state, const data::Rows &rows, int row)
{
    Values v;
    // A row out of range yields no values at all, so no graphic is drawn.
    if (row < 0 || row >= rows.size())
        return v;
    v.result = values::readNumber(rows.value(row, QStringLiteral("RESULTADO")));
    v.lim = values::readNumber(rows.value(row, QStringLiteral("LIM")));
    v.lsm = values::readNumber(rows.value(row, QStringLiteral("LSM")));
    // When both of the row's own limits are numbers, they are used and no lookup happens.
    if (v.lim && v.lsm)
        return v;
    // A row with only one limit discards it; both limits then come from the definition line.
    v.lim.reset();
    v.lsm.reset();
    const QString exam = values::displayText(rows.value(row, QStringLiteral("C_EXAME"))).trimmed();
    const QString control = values::displayText(rows.value(row, QStringLiteral("CONTROLE"))).trimmed();
    const QString key = exam + u'|' + control;
    auto it = state.cache.constFind(key);
    if (it == state.cache.constEnd()) {
        // Without a limits source nothing is cached and the limits stay empty.
        if (!state.limits)
            return v;
        ++state.lookups;
        const auto found = state.limits->limits(exam, control);
        // A missing definition line is not cached, so every row with that key asks again and
        // counts again.
        if (!found)
            return v;
        it = state.cache.insert(key, *found);
    }
    v.lim = values::readNumber(it->first);
    v.lsm = values::readNumber(it->second);
    return v;
}

namespace {

// One image per drawn shape, shared by every line that draws it: a report repeats a few
// shapes thousands of times, and a PDF writes a shared image only once.
class PictureCache
{
public:
    // Key 0 is the background alone; otherwise the three positions and the disc's colour.
    static quint32 key(int xl, int xs, int xr, bool within)
    {
        // After the final shift, xr sits from bit 1, xs from bit 11, xl from bit 21, and within in
        // bit 0. Bit 31 is always set, so no shape key equals the background's key 0.
        return ((quint32(xl) << 20) | (quint32(xs) << 10) | quint32(xr)) << 1 | quint32(within) | 0x80000000u;
    }

    QImage get(quint32 key, const std::function<QImage()> &draw)
    {
        // The lock is held while the image is drawn, so two threads never draw the same key at
        // once.
        const QMutexLocker lock(&m_mutex);
        const auto it = m_images.constFind(key);
        if (it != m_images.constEnd())
            return *it;
        // At 4096 images the whole cache is emptied rather than trimmed.
        if (m_images.size() >= kMaxImages)
            m_images.clear();
        return *m_images.insert(key, draw());
    }

private:
    static constexpr int kMaxImages = 4096;
    QMutex m_mutex;
    QHash<quint32, QImage> m_images;
};

PictureCache &pictureCache()
{
    static PictureCache cache;
    return cache;
}

QImage backgroundImage()
{
    // The fallback is a white canvas of the same size and format as the scaled background.
    QImage image(TLaudoGraficoReport::kWidth, TLaudoGraficoReport::kHeight, QImage::Format_RGB32);
    if (!background().isNull())
        image = background().copy();
    else
        image.fill(Qt::white);
    return image;
}

} // namespace

QImage TLaudoGraficoReport::picture(const Values &v)
{
    const auto scale = scaleOf(v);
    if (!scale)
        return pictureCache().get(0, backgroundImage);
    // The scale runs over right - left pixels, so every x lies between left and right.
    const int left = 10, top = 6, right = kWidth - 10, bottom = kHeight - 8, middle = (top + bottom) / 2;
    const auto x = [&](double value) { return left + scale->at(value, right - left); };
    const int xl = x(*v.lim), xs = x(*v.lsm), xr = x(*v.result);
    // Both limits count as within, giving a green disc; a result outside them gives a red one.
    const bool within = *v.lim <= *v.result && *v.result <= *v.lsm;
    // The drawing lambda copies what it needs, since it runs only on a cache miss.
    return pictureCache().get(PictureCache::key(xl, xs, xr, within), [=] {
        QImage image = backgroundImage();
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        // Lines and outlines leave out their far end pixel, so the shapes end where the
        // reference picture's do: right - 1, bottom + 1 and the rectangle's width - 1.
        p.setPen(QColor(128, 128, 128));
        p.drawLine(left, middle, right - 1, middle);
        p.setPen(QColor(128, 192, 128));
        p.setBrush(QColor(216, 240, 216));
        p.drawRect(xl, top, xs - xl - 1, bottom - top - 1);
        p.setPen(Qt::black);
        p.drawLine(xl, top - 2, xl, bottom + 1);
        p.drawLine(xs, top - 2, xs, bottom + 1);
        p.setBrush(within ? QColor(0, 128, 0) : QColor(255, 0, 0));
        // An 8 by 8 disc centred on the result's x on the middle line.
        p.drawEllipse(QRect(xr - 4, middle - 4, 8, 8));
        return image;
    });
}

QString TLaudoGraficoReport::text(const Values &v)
{
    const auto scale = scaleOf(v);
    if (!scale)
        return {};
    // 18 characters for a 17-step scale. With LIM 10, LSM 20 and result 15 this yields "
    // ----|---#-----|---". The result is written last, so it covers a limit mark that falls on the
    // same position.
    QString s(18, u'-');
    s[scale->at(*v.lim, 17)] = u'|';
    s[scale->at(*v.lsm, 17)] = u'|';
    s[scale->at(*v.result, 17)] = u'#';
    if (*v.result < *v.lim)
        return QStringLiteral("< ") + s;
    if (*v.result > *v.lsm)
        return s + QStringLiteral(" >");
    return QStringLiteral("  ") + s;
}

void TLaudoGraficoReport::bind(Report *report, const QString &dataset)
{
    // A null report, an empty name, or a dataset the report lacks leaves the report and the State
    // untouched.
    if (!report || dataset.isEmpty())
        return;
    bool known = false;
    for (auto it = report->datasets.constBegin(); it != report->datasets.constEnd(); ++it)
        known = known || it.key().compare(dataset, Qt::CaseInsensitive) == 0;
    if (!known)
        return;

    m_state = std::make_shared<State>();
    m_state->dataset = dataset;
    m_state->limits = m_limits;

    // Hooks this object already owns are not saved again, so binding twice does not chain the
    // object to itself.
    if (report->hooks.variableOwner != this)
        m_previousVariable = report->hooks.variable;
    if (report->hooks.beforePrintOwner != this)
        m_previousBeforePrint = report->hooks.beforePrint;

    const std::shared_ptr<State> state = m_state;
    const auto previousVariable = m_previousVariable;
    const auto previousBeforePrint = m_previousBeforePrint;
    // A dataset RowState does not know yields empty Values, so no graphic is drawn for it.
    const auto valuesOf = [state](const RowState &rows, const QString &ds) -> Values {
        const data::Rows *r = rows.rows(ds);
        return r ? readValues(*state, *r, rows.currentRow(ds)) : Values();
    };
    report->hooks.variable = [state, previousVariable, valuesOf](const QString &name, const RowState &rows)
        -> std::optional<QVariant> {
        if (name.compare(kVariable, Qt::CaseInsensitive) == 0)
            return QVariant(text(valuesOf(rows, state->dataset)));
        // Other names go to the hook found before bind, or get no answer when there was none.
        return previousVariable ? previousVariable(name, rows) : std::nullopt;
    };
    report->hooks.variableOwner = this;
    report->hooks.beforePrint = [state, previousBeforePrint, valuesOf](const ReportObject &object, const RowState &rows,
                                                                       PageItem &item) {
        // The earlier hook runs first, so the drawn picture replaces whatever image it set.
        if (previousBeforePrint)
            previousBeforePrint(object, rows, item);
        if (object.kind != ObjectKind::Image || !object.name.startsWith(kPicturePrefix))
            return;
        const QString band = rows.bandDataset();
        // The band's own dataset is used when RowState knows it; otherwise the bound one is used.
        const QString ds = !band.isEmpty() && rows.rows(band) ? band : state->dataset;
        item.image = picture(valuesOf(rows, ds));
    };
    report->hooks.beforePrintOwner = this;

    const double bandWidth = report->tmpl.page.columnWidth();
    for (Band &b : report->tmpl.bands) {
        if (!isResultBand(b, dataset, report->datasets))
            continue;
        // Text objects for the range, memos with the prefix or texts holding [LaudoGrafico], are
        // removed from result bands.
        b.objects.removeIf([](const ReportObject &o) {
            return o.kind == ObjectKind::Text && (o.name.startsWith(kMemoPrefix) || o.text.contains(u"[LaudoGrafico]"));
        });
        const bool hasPicture = std::any_of(b.objects.cbegin(), b.objects.cend(), [](const ReportObject &o) {
            return o.kind == ObjectKind::Image && o.name.startsWith(kPicturePrefix);
        });
        // A template printed without the picture (the simple sets) gets none added.
        if (hasPicture || !report->tmpl.rangePicture)
            continue;
        ReportObject picture;
        picture.kind = ObjectKind::Image;
        // The band's name follows the prefix, so the before-print hook recognises the added
        // object.
        picture.name = kPicturePrefix + u'_' + b.name;
        // The picture is 90 mm wide and 14 mm high at the band's top, ending 5 mm before the
        // column's right edge, and is stretched to fill its frame.
        picture.rect = QRectF(bandWidth - 95 * kReportUnitMm, 0, 90 * kReportUnitMm, 14 * kReportUnitMm);
        picture.keepAspect = false;
        b.objects.append(picture);
    }
}

} // namespace reports
