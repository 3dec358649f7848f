/*
 * Adapts a shipped template to a TemplateSet by dropping the bands and objects whose only-in words
 * do not match the set, and stripping the mark from those kept.
 */
#include "reports/TemplateSet.h"

#include "reports/engine/Template.h"

#include <QDir>
#include <QStringList>

namespace reports {

namespace {

const QString kOnlyIn = QStringLiteral("only-in");

// Whether an element marked only-in="..." belongs to the set; removes the mark.
bool keep(XmlExtras &extras, const TemplateSet &set)
{
    bool kept = true;
    // Walks backwards so removeAt does not shift attributes still to be visited.
    for (qsizetype i = extras.attributes.size() - 1; i >= 0; --i) {
        if (extras.attributes.at(i).first != kOnlyIn)
            continue;
        const QStringList words = extras.attributes.at(i).second.split(u' ', Qt::SkipEmptyParts);
        for (const QString &w : words) {
            // Words other than these four never drop the element; e.g. only-in="mono full" is
            // dropped when mono and simple are both set, because of full.
            if ((w == u"mono" && !set.mono) || (w == u"colour" && set.mono) || (w == u"simple" && !set.simple)
                || (w == u"full" && set.simple))
                kept = false;
        }
        extras.attributes.removeAt(i);
    }
    return kept;
}

// Keeps the items that belong to the set, with their marks removed.
template <typename Item>
void keepSet(QList<Item> &items, const TemplateSet &set)
{
    QList<Item> kept;
    for (Item &item : items)
        if (keep(item.extras, set))
            kept.append(std::move(item));
    items = std::move(kept);
}

} // namespace

TemplateSet TemplateSet::forFolder(const QString &folder)
{
    // Matches whole path components only: C:\Lab\RelMono\Simple gives mono and simple, while a
    // folder named relmono2 gives neither.
    const QStringList parts = QDir::fromNativeSeparators(folder).toLower().split(u'/', Qt::SkipEmptyParts);
    return TemplateSet{parts.contains(QStringLiteral("relmono")), parts.contains(QStringLiteral("simple"))};
}

void TemplateSet::apply(Template &tmpl) const
{
    keepSet(tmpl.bands, *this);
    for (Band &band : tmpl.bands)
        keepSet(band.objects, *this);
    if (simple)
        tmpl.rangePicture = false;
}

} // namespace reports
