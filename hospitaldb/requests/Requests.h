#pragma once
#include "hospitaldb/Modules.h"
#include "platform/db/Money.h"

#include <QDateTime>
#include <QStringList>
#include <functional>

// The request side of the hospital database (module "requests"). Nothing outside hospitaldb/
// includes this.
namespace hdb {
void demoRequests(qdb::Database& db); // Demo.cpp
void demoRequestHistory(qdb::Database& db); // Demo.cpp: a week of charged requests, the wards' older requests taken over
void registerRequestLookupProcedures(); // LookupProcs.cpp
void createPricingTables(qdb::Database& db); // PricingProcs.cpp: mark-ups, company prices
void demoPricing(qdb::Database& db); // PricingProcs.cpp
void registerPricingProcedures(); // PricingProcs.cpp: daily charges, company price
void registerPreloadProcedures(); // PreloadProcs.cpp: the lines of a nurse's request
void addTransactionIndexes(qdb::Database& db); // TransactionProcs.cpp: the transaction searches' indexes
void addTransactionNames(qdb::Database& db); // TransactionProcs.cpp: the charge slips by their patients' names
void registerTransactionProcedures(); // TransactionProcs.cpp: the charge slip search and transaction list
void registerRequestSaveProcedures(); // SaveProcs.cpp: counters, request rows, ward rows, bills, slip lines
// Adds `count` charged requests (with their bill lines) spread over the stays of a large hospital,
// numbered after the highest request number there; advances the counters past them.
void createLaboratorySlips(qdb::Database& db); // ReprintProcs.cpp: the laboratory's slip references
void demoLaboratorySlips(qdb::Database& db); // ReprintProcs.cpp
void registerReprintProcedures(); // ReprintProcs.cpp: slip lists, slip lines, the print buffer, the laboratory check
void fillLargeRequests(qdb::Database& db, int count, quint32 seed); // Demo.cpp
// Demo.cpp: `count` charged request lines of the last thirty days over one stay in ten (the large hospital's month)
void fillLargeMonthRequests(qdb::Database& db, int count, quint32 seed);

// The demo's charges, written as request entry, the result save and the request cancellation write
// them: the same procedures with the same arguments in the same order, at the demo's moment (the
// server clock stands at `at` while they run). Demo.cpp.
// While it lives, every reading of the server clock on `db` gives `at`: the rows of one save carry
// the moment it was made, whatever the statement that stamps them.
class DemoClock {
public:
    DemoClock(qdb::Database& db, const QDateTime& at) : m_db(db), m_old(db.clock())
    {
        m_db.setClock([at] { return at; });
    }
    ~DemoClock() { m_db.setClock(m_old); }
    DemoClock(const DemoClock&) = delete;
    DemoClock& operator=(const DemoClock&) = delete;

private:
    qdb::Database& m_db;
    std::function<QDateTime()> m_old;
};
struct DemoStay {
    QString idNum, hospNum;
    bool inPatient = true;
    QString room; // the room as the header shows it ("OPD" for an out-patient)
    QString doctorID, doctorName; // the attending doctor, as the header shows him
};
struct DemoLine {
    QString revenue; // Dept.: "PA", "MD", "EQ", "OX", a stock revenue ("PH", "CS")
    QString code;
    qint64 quantity = 1;
    qdb::Money amount; // the line amount
    bool stat = false;
    QString nurseRequestNum; // the ward's request the line takes over (nurse-request mode)
};
struct DemoSaved {
    QString reference; // "C<n>PA"
    QStringList requestNumbers; // one per line
};
// The stay of an admission or out-patient registration as the request window's header shows it.
DemoStay demoStay(qdb::Database& db, const QString& idNum);
// The stay's period: from its admission or registration to its discharge or closed bill (or now).
QPair<QDateTime, QDateTime> demoStayPeriod(qdb::Database& db, const QString& idNum);
// One request saved by request entry at `at` by `user` (nurse-request mode when `nurseMode`).
DemoSaved saveDemoRequest(qdb::Database& db, const DemoStay& stay, const QList<DemoLine>& lines, const QString& user,
                          const QDateTime& at, bool nurseMode = false);
// The status step of a result saved at `at`: the request and its ward rows resulted ("W").
void resultDemoRequest(qdb::Database& db, const QString& requestNum, const QString& user, const QDateTime& at);
// The whole charged quantity of a request cancelled at `at` as the cancellation window does it for a
// bill still open then; false (nothing written) when the request is not charged ("X") or the
// cancellation would reverse nothing (a receipt's request, a bill closed by then, a patient cleared).
bool cancelDemoRequest(qdb::Database& db, const QString& requestNum, const QString& reason, const QString& user,
                       const QDateTime& at);
// One paid department line of an out-patient's receipt posted by the cash request posting window;
// gives its request number.
QString postDemoPaidLine(qdb::Database& db, const QString& orNumber, const QString& hospNum, const QString& opdNum,
                         const QString& code, qdb::Money amount, const QString& doctorID, const QString& user,
                         const QDateTime& at);
// The stock-card movement the drug component writes for a request's stock line (the request save's
// issue, a cancellation's return with a negative quantity and amount).
void postDemoStockCard(qdb::Database& db, const QString& inventoryCode, const QString& hospNum, const QString& idNum,
                       const QString& itemCode, const QString& reference, double quantity, qdb::Money amount,
                       const QString& location, const QString& room, const QString& user);
} // namespace hdb
