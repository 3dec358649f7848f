#pragma once

#include "data/PageQuery.h"

#include <QVariantMap>

namespace data { class Executor; }

namespace reception {

// A requisition's values by upper-case column of PACIENTE.
using Record = QVariantMap;

// The rows of PACIENTE: the requisition list, one requisition, its exams and flags.
class RequisitionStore
{
public:
    explicit RequisitionStore(data::Executor &db) : m_db(db) {}

    // The requisition list read by pages, by name or (with "Código") by requisition code;
    // both keys, and every column a title click sorts by, have an index with ID.
    static data::PageQuery listQuery(bool byCode);

    bool isEmpty();
    // The requisition of that code; an empty record when there is none.
    Record read(const QString &codigoInt);
    // The patient's newest requisition (registration date, then code): the one whose
    // data a new visit copies.
    Record newestOfPatient(const QString &paciente);
    // The exams ordered in a requisition, in the order they were ordered.
    data::Rows exams(const QString &codigoInt);
    // Those going to a support laboratory, by exam code ("Laboratório Apoio").
    data::Rows supportExams(const QString &codigoInt);

    void insert(const Record &record);
    // Writes the record's columns, except the requisition code, which never changes.
    void update(const QString &codigoInt, const Record &record);

    // One flag of the pop-up menu.
    enum class Flag { TransportFree, TransportBlocked, SendAlvaro, SendDb, SendCamilo, SendPardini };
    void setFlag(const QString &codigoInt, Flag flag);
    void setPaid(const QString &codigoInt, bool paid);

private:
    data::Executor &m_db;
};

// "insert into <table> (<columns>) values (<params>)" for a record of program-chosen columns.
void insertRecord(data::Executor &db, const QString &table, const Record &record);

} // namespace reception
