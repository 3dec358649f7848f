#pragma once

#include "reports/engine/Document.h"

#include <QByteArray>
#include <QHash>
#include <QImage>

#include <memory>
#include <vector>

namespace reports {

// Laid-out pages kept compactly for the preview of a long report: each page as a small
// compressed record, its looks and pictures shared in tables, unpacked when it is shown or
// printed. A 3,000-page day print takes a few kilobytes a page instead of tens.
class PackedPages
{
public:
    PackedPages() = default;
    explicit PackedPages(const Document &doc);

    QSizeF pageSize; // millimetres
    QString title;
    // Number and count printed on each page, filled in as it is unpacked; empty when the
    // pages came in numbered.
    std::vector<std::pair<int, int>> numbering;

    void append(const Page &page);
    int size() const { return int(m_pages.size()); }
    bool isEmpty() const { return m_pages.empty(); }
    Page page(int index) const;

private:
    struct Span
    {
        int block;
        int offset;
        int size;
    };
    static constexpr int kBlockBytes = 1 << 20;
    std::vector<QByteArray> m_blocks;
    std::vector<Span> m_pages;
    std::vector<std::shared_ptr<const ItemStyle>> m_styles;
    QHash<const ItemStyle *, int> m_styleIndex;
    std::vector<QImage> m_images;
    QHash<qint64, int> m_imageIndex;
};

} // namespace reports
