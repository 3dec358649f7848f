#pragma once

#include "TestDatabase.h"
#include "WorkstationSession.h"

#include "catalog/DemoCatalog.h"
#include "reports/TemplateInstaller.h"

#include <QTemporaryDir>

#include <memory>

// The demonstration laboratory the prints are made from: the database that
// kestrova-demonstracao filled, named by KESTROVA_DEMO_DATABASE (embedded), or else a fresh
// database loaded with the same catalog. The user ANA holds ORCAMENTO; the default templates
// are installed in a folder of their own, which the laboratory record names.
struct DemoLaboratory
{
    TestDatabase fresh;
    QTemporaryDir templates;
    std::unique_ptr<WorkstationSession> workstation;

    DemoLaboratory()
    {
        data::ConnectionSettings settings = fresh.settings();
        const QString demo = qEnvironmentVariable("KESTROVA_DEMO_DATABASE");
        if (demo.isEmpty())
            catalog::DemoCatalog::load(fresh.db());
        else
            settings.database = demo;
        reports::installTemplates({templates.path()});
        {
            data::Db db(settings);
            db.exec(QStringLiteral("update or insert into senhas (usuario, nome, orcamento) values ('ANA', 'ANA', 'S') "
                                   "matching (usuario)"));
            db.exec(QStringLiteral("update laborato set relatorios = :r"), {{QStringLiteral("r"), templates.path() + u'/'}});
        }
        workstation = std::make_unique<WorkstationSession>(settings);
    }

    session::Session &session() { return workstation->session; }
    data::Db &db() { return workstation->db; }
};
