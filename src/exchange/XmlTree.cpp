/*
 * Turns an XML file received from outside into an XmlElement tree, or throws common::TextError
 * with a Portuguese message from the static text helpers. readFile checks that the file exists and
 * its size, reads at most kMaxBytes through TypedFile and passes the bytes to parse. parse streams
 * the document with QXmlStreamReader, keeps a stack of pointers to the elements still open and
 * attaches each new element as the last child of the top one. The XmlElement lookups scan only
 * direct attributes or children, in document order.
 */
#include "exchange/XmlTree.h"

#include "common/TypedFile.h"
#include "common/UserError.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace exchange {

QString XmlElement::attribute(const QString &attributeName) const
{
    // The first match wins, so a repeated attribute name yields its first value; an absent one
    // yields an empty string.
    for (const auto &a : attributes)
        if (a.first == attributeName)
            return a.second;
    return {};
}

QString XmlElement::childText(const QString &childName) const
{
    for (const XmlElement &c : children)
        if (c.name == childName)
            return c.text;
    return {};
}

std::vector<const XmlElement *> XmlElement::childrenNamed(const QString &childName) const
{
    std::vector<const XmlElement *> found;
    for (const XmlElement &c : children)
        if (c.name == childName)
            found.push_back(&c);
    return found;
}

XmlElement XmlTree::readFile(const QString &path)
{
    const QString origin = QDir::toNativeSeparators(path);
    if (!QFileInfo::exists(path))
        throw common::TextError(missing(origin));
    const QFileInfo info(path);
    // The size is checked before anything is read, so an oversized file costs no memory;
    // TypedFile::read gets the same limit as well.
    if (info.isFile() && info.size() > kMaxBytes)
        throw common::TextError(tooLarge(origin));
    const common::TypedFile file = common::TypedFile::read(path, kMaxBytes);
    if (!file.ok())
        throw common::TextError(file.problem);
    return parse(file.bytes, origin);
}

XmlElement XmlTree::parse(const QByteArray &bytes, const QString &origin)
{
    if (bytes.size() > kMaxBytes)
        throw common::TextError(tooLarge(origin));
    QXmlStreamReader reader(bytes);
    XmlElement root;
    // The pointers stay valid because only the top element's children vector grows, and the
    // earlier children that may move when it reallocates are already closed and off this stack.
    std::vector<XmlElement *> open; // the path from the root to the element being read
    bool seenRoot = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            // Any document type declaration is refused outright, whether or not its entities are
            // used.
            throw common::TextError(withDoctype(origin));
        case QXmlStreamReader::EntityReference:
            throw common::TextError(withDoctype(origin));
        case QXmlStreamReader::StartElement: {
            // open.size() counts the elements enclosing the new one; with kMaxDepth 32, an element
            // at the 33rd level of nesting is refused.
            if (int(open.size()) >= kMaxDepth)
                throw common::TextError(tooDeep(origin));
            XmlElement *element = nullptr;
            if (open.empty()) {
                root = XmlElement{};
                element = &root;
                seenRoot = true;
            } else {
                open.back()->children.emplace_back();
                element = &open.back()->children.back();
            }
            element->name = reader.name().toString();
            for (const QXmlStreamAttribute &a : reader.attributes())
                element->attributes.append({a.qualifiedName().toString(), a.value().toString()});
            open.push_back(element);
            break;
        }
        case QXmlStreamReader::EndElement:
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Character data outside the root, such as whitespace around it, is dropped. Every
            // chunk inside an element is appended, so text split by child elements ends up joined.
            if (!open.empty())
                open.back()->text += reader.text();
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        throw common::TextError(malformed(origin, reader.errorString(), reader.lineNumber()));
    // This catches input with no element at all, and an element still open when the reader stopped
    // without reporting an error.
    if (!seenRoot || !open.empty())
        throw common::TextError(malformed(origin, QStringLiteral("documento vazio ou incompleto"), reader.lineNumber()));
    return root;
}

QString XmlTree::tooLarge(const QString &origin)
{
    return QStringLiteral("O arquivo %1 é grande demais para ser importado (mais de %2 MB). Nada foi alterado.")
        .arg(origin)
        .arg(kMaxBytes / (1024 * 1024));
}

QString XmlTree::withDoctype(const QString &origin)
{
    return QStringLiteral("O arquivo %1 traz uma declaração de tipo de documento ou entidades, que não são aceitas "
                          "em arquivos de resultados. Nada foi alterado.")
        .arg(origin);
}

QString XmlTree::tooDeep(const QString &origin)
{
    return QStringLiteral("O arquivo %1 tem elementos aninhados em mais de %2 níveis e não foi aceito. Nada foi alterado.")
        .arg(origin)
        .arg(kMaxDepth);
}

QString XmlTree::malformed(const QString &origin, const QString &detail, qint64 line)
{
    return QStringLiteral("O arquivo %1 não é um XML válido (linha %2: %3). Nada foi alterado.").arg(origin).arg(line).arg(detail);
}

QString XmlTree::missing(const QString &origin)
{
    return QStringLiteral("O arquivo %1 não foi encontrado.").arg(origin);
}

} // namespace exchange
