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

// Registers them by name for the catalog lists to open: "NuvemExamesEnviar",
// "NuvemExamesReceber", "NuvemGruposEnviar", "NuvemGruposReceber". They show no screen
// of their own.
void registerCatalogCloudActions(session::ScreenRegistry &registry);

} // namespace network
