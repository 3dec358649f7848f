/*
 * Runs the menu actions that move a catalog between the central laboratory and its posts through
 * the cloud, and the actions that publish the professional and company lists. Each action first
 * checks the station or goes straight to the work. Inside common::guarded it builds or loads the
 * file, runs the transfer behind runWithProgress with a fresh TransferControl, and reports the
 * outcome. Exam transfers also add an activity-log row. registerCatalogCloudActions binds these
 * functions to screen names, and every registered action returns a null dialog.
 */
#include "network/ui/CatalogCloudActions.h"

#include "common/ui/ErrorGuard.h"
#include "network/CloudCatalog.h"
#include "network/CloudClient.h"
#include "network/CurlSession.h"
#include "network/TransferControl.h"
#include "network/WebLists.h"
#include "network/ui/ScreenParts.h"
#include "network/ui/InstalledSettings.h"
#include "network/ui/TransferProgress.h"
#include "session/ActivityLog.h"
#include "session/Session.h"
#include "session/ui/ScreenRegistry.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace network {

namespace {

// Compares addresses, so this holds only for the very object that CatalogKind::exams() returns.
bool isExams(const CatalogKind &kind) { return &kind == &CatalogKind::exams(); }

void logExams(session::Session &session, const QString &atividade)
{
    // The log row carries, as its detail, the exam name that sorts last.
    const QString last = session.db()
                             .scalar(u"select first 1 nome from exame order by nome desc"_s)
                             .toString();
    session::ActivityLog(session.db()).append(session::userEntry(session, atividade, u"----"_s, last));
}

CloudCatalog catalogOf(session::Session &session, const CatalogKind &kind)
{
    // The catalog file sits under the installed "postos" folder and belongs to this laboratory's
    // CODNET.
    return CloudCatalog(session.db(), kind, session.lab(u"CODNET"_s), installedFolder(u"postos"_s));
}

} // namespace

void sendCatalog(session::Session &session, QWidget *parent, const CatalogKind &kind)
{
    // Only a station whose ESTACAO is exactly "CENTRAL" may send.
    if (session.lab(u"ESTACAO"_s) != u"CENTRAL") {
        session.dialogs().warn(u"Esta função somente é permitida no Laboratório Central"_s);
        return;
    }
    if (!session.dialogs().ask(u"Deseja enviar os dados para guardar na Nuvem Tavolen?"_s))
        return;
    common::guarded(session.dialogs(), [&] {
        const CloudCatalog catalog = catalogOf(session, kind);
        // The catalog is written to disk first; the upload then sends that file.
        catalog.write(QDateTime::currentDateTime());
        TransferControl control;
        const CloudClient client(installedSettings(), &control);
        const QString folder = CloudClient::postsFolder(session.lab(u"CODNET"_s));
        // runWithProgress returns only after the upload ends. An error thrown from it goes to
        // guarded, so no success message or log row follows.
        runWithProgress(parent, u"Enviando o catálogo..."_s, control, [&] { client.upload(catalog.filePath(), folder); });
        session.dialogs().inform(u"Transferido para webservice da Tavolen"_s);
        if (isExams(kind))
            logExams(session, u"Enviou os dados para nuvem"_s);
    });
}

void receiveCatalog(session::Session &session, QWidget *parent, const CatalogKind &kind)
{
    // Only POSTO stations may receive; the warning for groups is worded slightly differently from
    // the one for other kinds.
    if (session.lab(u"ESTACAO"_s) != u"POSTO") {
        session.dialogs().warn(&kind == &CatalogKind::groups() ? u"Esta função somente é permitida no Posto de coleta"_s
                                                               : u"Esta função somente é permitida no Posto de Coleta!"_s);
        return;
    }
    if (!session.dialogs().ask(u"Deseja receber os dados da Nuvem Tavolen? Os dados deste computador serão alterados!"_s))
        return;
    common::guarded(session.dialogs(), [&] {
        const CloudCatalog catalog = catalogOf(session, kind);
        TransferControl control;
        const CloudClient client(installedSettings(), &control);
        // The download address is built from CODNET and the catalog's bare file name.
        const QUrl url = client.postsFileAddress(session.lab(u"CODNET"_s), QFileInfo(catalog.filePath()).fileName());
        // A failed download is reported but does not stop the action: load() below still runs on
        // whatever file is at the path.
        try {
            runWithProgress(parent, u"Baixando o catálogo..."_s, control, [&] { client.download(url, catalog.filePath()); });
        } catch (const TransferError &) {
            // The file of an earlier download, if any, is loaded instead (checked whole first).
            session.dialogs().error(u"Erro no download"_s);
        }
        // Changes this computer's tables from the file, as the question above warned.
        catalog.load();
        session.dialogs().inform(u"Finalizada a importação da Nuvem!"_s);
        if (isExams(kind))
            logExams(session, u"Recebeu os dados da nuvem"_s);
    });
}

namespace {

void publishList(session::Session &session, QWidget *parent, WebLists::List list)
{
    common::guarded(session.dialogs(), [&] {
        // Settings are read once, so the upload and the intake page use the same cloud site.
        const NetworkSettings settings = installedSettings();
        const WebLists lists(session.db(), session.lab(u"CODNET"_s), installedFolder(u"xml"_s));
        lists.write(list, QDateTime::currentDateTime());
        TransferControl control;
        const CloudClient client(settings, &control);
        runWithProgress(parent, u"Enviando a lista..."_s, control,
                        [&] { client.upload(lists.filePath(list), CloudClient::publicationFolder()); });
        session.dialogs().inform(u"Transferido"_s);
        // The intake page opens only after the upload returned without error.
        openWebPage(lists.intakePage(list, settings.cloudWeb));
    });
}

} // namespace

void publishProfessionals(session::Session &session, QWidget *parent)
{
    publishList(session, parent, WebLists::List::Professionals);
}

void publishCompanies(session::Session &session, QWidget *parent) { publishList(session, parent, WebLists::List::Companies); }

void registerCatalogCloudActions(session::ScreenRegistry &registry)
{
    // Adapts a catalog function and a kind getter to the registry's action signature; the kind is
    // looked up each time the action runs.
    const auto action = [](void (*run)(session::Session &, QWidget *, const CatalogKind &), const CatalogKind &(*kind)()) {
        return [run, kind](session::Session &s, QWidget *parent) -> QDialog * {
            run(s, parent, kind());
            return nullptr;
        };
    };
    registry.add(u"NuvemExamesEnviar"_s, action(&sendCatalog, &CatalogKind::exams));
    registry.add(u"NuvemExamesReceber"_s, action(&receiveCatalog, &CatalogKind::exams));
    registry.add(u"NuvemGruposEnviar"_s, action(&sendCatalog, &CatalogKind::groups));
    registry.add(u"NuvemGruposReceber"_s, action(&receiveCatalog, &CatalogKind::groups));
    registry.add(u"NuvemConveniosEnviar"_s, action(&sendCatalog, &CatalogKind::plans));
    registry.add(u"NuvemConveniosReceber"_s, action(&receiveCatalog, &CatalogKind::plans));
    // The list actions take no kind, so they are wrapped directly.
    registry.add(u"NetProfissionais"_s, [](session::Session &s, QWidget *parent) -> QDialog * {
        publishProfessionals(s, parent);
        return nullptr;
    });
    registry.add(u"NetEmpresas"_s, [](session::Session &s, QWidget *parent) -> QDialog * {
        publishCompanies(s, parent);
        return nullptr;
    });
}

} // namespace network
