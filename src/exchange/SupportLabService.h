#pragma once

#include "exchange/ExchangeFolders.h"
#include "exchange/OrderBatch.h"
#include "exchange/ReturnedResults.h"
#include "exchange/SupportLab.h"
#include "exchange/XmlTree.h"

#include <QDateTime>
#include <QStringList>

namespace data { struct ConflictRetry; }
namespace session { class Session; }

namespace exchange {

// How the exchange's writes meet another workstation's: run again once it has finished,
// told in Portuguese when it holds the rows through a whole lock timeout.
data::ConflictRetry exclusiveWrite();

struct ExportOutcome
{
    QString path;         // the order file written
    QString text;         // the text written (shown on the screen)
    int requisitions = 0; // how many were marked sent
};

struct ImportOutcome
{
    QStringList log;
    int stored = 0;
    int released = 0;  // values not written: the exam was already released
    int unmatched = 0; // values that found no line (they stay in SCAMILO)
};

// The exchange with the four support laboratories: an order file of every requisition
// pending for a laboratory, and the import of the laboratory's result file into the
// result lines through the staging table SCAMILO.
//
// Both are all or nothing. An export locks the pending requisitions, writes the whole file
// under a temporary name, gives it its name and only then commits the marks ENV{L} = "SIM"
// in one transaction: a failed write leaves every requisition pending and no file. An
// import reads and checks the whole file before it changes anything, then stages and
// writes every value in one transaction.
class SupportLabService
{
public:
    SupportLabService(session::Session &session, ExchangeFolders folders) : m_session(session), m_folders(std::move(folders)) {}

    ExportOutcome exportOrders(SupportLab lab, const QDateTime &now = QDateTime::currentDateTime());
    ImportOutcome importResults(SupportLab lab);

    // The order document of a batch, as the file holds it (declaration included where the
    // laboratory wants one).
    static QString orderText(SupportLab lab, const OrderBatch &batch);
    // The values of a parsed result document.
    static ReturnedResults readResults(SupportLab lab, const XmlElement &root);

    static QString exported() { return QStringLiteral("Arquivo gerado com sucesso!"); }
    static QString imported() { return QStringLiteral("Importação dos resultados, com sucesso!"); }
    static QString declaration() { return QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"); }
    static QString notLatin1(const QString &what);
    static QString tooLong(const QString &what, int max, const QString &value);
    static QString skippedReleased(const QString &codigoInt, const QString &cExame, const QString &value);

private:
    session::Session &m_session;
    ExchangeFolders m_folders;
};

} // namespace exchange
