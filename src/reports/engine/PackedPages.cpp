/*
 * Stores laid-out pages as compressed byte records packed into shared blocks, and rebuilds a page
 * on demand. append writes each item's kind, rectangle, style index, image index and lines through
 * a QDataStream. It interns styles and images into tables, so a look or picture used on many pages
 * is kept once. page reads the same fields in the same order and precision, then fills in
 * numbering; the two must stay in step.
 */
#include "reports/engine/PackedPages.h"

#include "reports/engine/Layout.h"

#include <QDataStream>
#include <QIODevice>

namespace reports {

namespace {

// The index of value in table, appending it the first time its key is seen.
template <typename Key, typename Value>
int intern(QHash<Key, int> &index, std::vector<Value> &table, const Key &key, const Value &value)
{
    const auto found = index.constFind(key);
    if (found != index.constEnd())
        return found.value();
    table.push_back(value);
    index.insert(key, int(table.size()) - 1);
    return int(table.size()) - 1;
}

} // namespace

PackedPages::PackedPages(const Document &doc) : pageSize(doc.pageSize), title(doc.title)
{
    for (const Page &page : doc.pages)
        append(page);
}

void PackedPages::append(const Page &page)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Doubles are written as 4-byte floats, halving the size of the coordinates; page must set the
    // same precision to read them back.
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    out << qint32(page.items.size());
    for (const PageItem &item : page.items) {
        // Styles are keyed by address, and the shared_ptr kept in m_styles keeps that address
        // alive, so no other style can reuse it while the table exists. Images are keyed by
        // QImage::cacheKey, which copies of one image share.
        const int style = item.style ? intern(m_styleIndex, m_styles, item.style.get(), item.style) : -1;
        const int image = item.image.isNull() ? -1 : intern(m_imageIndex, m_images, item.image.cacheKey(), item.image);
        out << quint8(item.kind) << item.rect.x() << item.rect.y() << item.rect.width() << item.rect.height()
            << qint32(style) << qint32(image) << item.lines;
    }
    // Pages go one after another into large blocks: thousands of small blocks kept between
    // the layout's freed ones would leave the heap fragmented, and as large as the pages were.
    const QByteArray packed = qCompress(bytes, 1);
    // Starts a new block when this page would push the current one past kBlockBytes. Example: with
    // 1,000,000 bytes used, a 60,000-byte page gives 1,060,000 > 1,048,576, so it opens a block. A
    // page larger than kBlockBytes gets a block reserved to its own size.
    if (m_blocks.empty() || m_blocks.back().size() + packed.size() > kBlockBytes) {
        m_blocks.emplace_back();
        m_blocks.back().reserve(qMax(kBlockBytes, packed.size()));
    }
    m_pages.push_back({int(m_blocks.size()) - 1, int(m_blocks.back().size()), int(packed.size())});
    m_blocks.back().append(packed);
}

Page PackedPages::page(int index) const
{
    Page page;
    // An out-of-range index yields an empty page.
    if (index < 0 || index >= size())
        return page;
    const Span &span = m_pages[std::size_t(index)];
    const QByteArray &block = m_blocks[std::size_t(span.block)];
    // fromRawData wraps the page's slice of the block without copying it.
    const QByteArray bytes = qUncompress(QByteArray::fromRawData(block.constData() + span.offset, span.size));
    QDataStream in(bytes);
    in.setFloatingPointPrecision(QDataStream::SinglePrecision);
    qint32 count = 0;
    in >> count;
    page.items.reserve(count);
    // Stops at the first read error, so a damaged record gives a page with only the items read so
    // far.
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        PageItem item;
        quint8 kind = 0;
        double x = 0, y = 0, w = 0, h = 0;
        qint32 style = -1, image = -1;
        in >> kind >> x >> y >> w >> h >> style >> image >> item.lines;
        item.kind = PageItem::Kind(kind);
        item.rect = QRectF(x, y, w, h);
        // An index of -1, or one outside the tables, leaves the item without a style or image.
        if (style >= 0 && std::size_t(style) < m_styles.size())
            item.style = m_styles[std::size_t(style)];
        if (image >= 0 && std::size_t(image) < m_images.size())
            item.image = m_images[std::size_t(image)];
        page.items.append(std::move(item));
    }
    // Pages beyond the numbering list are returned with their texts as stored.
    if (std::size_t(index) < numbering.size())
        Layout::numberPage(page, numbering[std::size_t(index)].first, numbering[std::size_t(index)].second);
    return page;
}

} // namespace reports
