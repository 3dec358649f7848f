#pragma once

class QWidget;
namespace session { class Session; class ScreenRegistry; }

namespace network {

struct CatalogKind;

// "Para Nuvem" (at the central laboratory) and "Da Nuvem" (at a post) of a catalog list:
// the station rule, the question, the transfer behind a progress box, the message and,
// for exams, the activity-log row.
void sendCatalog(session::Session &session, QWidget *parent, const CatalogKind &kind);
void receiveCatalog(session::Session &session, QWidget *parent, const CatalogKind &kind);

// "Atualizar Net" of the professional and company lists: the list written, sent to the
// publication folder, "Transferido", and the site's intake page opened.
void publishProfessionals(session::Session &session, QWidget *parent);
void publishCompanies(session::Session &session, QWidget *parent);

// Registers them by name for the catalog lists to open: "NuvemExamesEnviar",
// "NuvemExamesReceber", "NuvemGruposEnviar", "NuvemGruposReceber", "NuvemConveniosEnviar",
// "NuvemConveniosReceber", "NetProfissionais",
// "NetEmpresas". They show no screen
// of their own.
void registerCatalogCloudActions(session::ScreenRegistry &registry);

} // namespace network
