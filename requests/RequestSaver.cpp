/*
 * Checks a request's grid rows and writes them as one charge. prepare() walks the non-blank rows,
 * swaps each Dept. for the single RevenueID the revenue search returns, and reads the quantity and
 * amount. It checks fee lines, then checks every code against its department's look-up, stopping
 * at the first refusal with its lines cleared. save() repeats the doctor and item checks before
 * its transaction opens. Inside the transaction it pins the server clock, takes the slip reference
 * and one request number per line, writes each line's request, ward and bill or stock-card rows,
 * then the change log, and commits. writeChargeSlip() rebuilds the print buffer rows of a
 * reference from the saved lines.
 */
#include "requests/RequestSaver.h"

#include "core/DoctorCode.h"
#include "core/LineLookup.h"
#include "core/modMain.h"
#include "core/modStoredProcs.h"
#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "requests/EditRules.h"

#include <functional>
#include <stdexcept>

namespace requestsave {

namespace {

// Called with "1" and a line's Dept.; prepare() accepts the line only when exactly one row comes
// back.
const QString kSearchRevenue = QStringLiteral("CLINICAL_AREA..spPulmo_SearchRevenue");

// For the life of the object every reading of the server clock on `db` gives `at`: the rows of one
// save carry the time read at its start, whatever the statement that stamps them.
class ClockHold {
public:
    // Keeps the connection's own clock so the destructor can put it back; as a local in save()
    // this happens on commit and on any exception alike.
    ClockHold(qdb::Database& db, const QDateTime& at) : m_db(db), m_old(db.clock())
    {
        // `at` is captured by value, so the held time does not depend on the caller's argument
        // living on.
        m_db.setClock([at] { return at; });
    }
    ~ClockHold() { m_db.setClock(m_old); }
    // Not copyable, so the old clock is restored exactly once.
    ClockHold(const ClockHold&) = delete;
    ClockHold& operator=(const ClockHold&) = delete;

private:
    qdb::Database& m_db;
    std::function<QDateTime()> m_old;
};

// The ward's rows of a preloaded line close under the reference. A line whose ward request no longer
// waits (charged or revoked meanwhile, from another workstation) fails the save: it is not charged
// twice.
void closeWardRows(qdb::Database& db, const Header& h, const Line& line, const QString& reference, const QString& user,
                   const QDateTime& now)
{
    const QString& code = line.cells.code;
    const QString nurseReq = line.cells.nurseRequestNum;
    // An in-patient line looks up the ward request under its own department; an out-patient line
    // always uses the header's revenue.
    const QString wardRevenue = h.inPatient ? line.cells.dept : h.revenueID;
    bool found = false;
    qdb::RecordSet request = db.call(QStringLiteral("CLINICAL_AREA..sp_pulmochecknursecommunicationfile"),
                                     {QStringLiteral("0"), h.patientKind(), wardRevenue, code, h.patIdNum, nurseReq});
    // Only the first returned row is closed, in the communication file here and in the logbook
    // below.
    if (!request.isEmpty()) {
        request.moveFirst();
        request.setValue(QStringLiteral("referencenum"), reference);
        request.setValue(QStringLiteral("RecordStatus"), QStringLiteral("X"));
        request.update(db);
        found = true;
    }
    // The logbook is searched by the header's idNum and revenue, whereas the communication file
    // above uses patIdNum and the line's ward revenue.
    qdb::RecordSet log = db.call(QStringLiteral("CLINICAL_AREA..sp_pulmochecknurselogbook"),
                                 {QStringLiteral("0"), h.patientKind(), h.idNum, h.revenueID, code, nurseReq});
    if (!log.isEmpty()) {
        log.moveFirst();
        log.setValue(QStringLiteral("referencenum"), reference);
        log.setValue(QStringLiteral("RecordStatus"), QStringLiteral("X"));
        log.setValue(QStringLiteral("processby"), user);
        log.setValue(QStringLiteral("processdate"), qdt::storage(now));
        log.update(db);
        found = true;
    }
    // A typed line (no nurse request number) with nothing waiting passes. A preloaded one throws,
    // which ends save() before its commit.
    if (!found && !nurseReq.trimmed().isEmpty())
        throw qdb::DbError(QStringLiteral("request save"),
                           QStringLiteral("line %1: the ward's request %2 of item %3 is no longer waiting (charged or "
                                          "revoked meanwhile)")
                               .arg(line.cells.row)
                               .arg(nurseReq, code.trimmed()));
}

// Whole-number text of the billed quantity, e.g. 12 gives "12".
QString quantityText(qint64 q) { return QString::number(q); }

} // namespace

Prepared prepare(qdb::Database& db, const QList<saverules::Row>& rows, const QString& revenueID)
{
    Prepared p;
    for (const saverules::Row& r : rows) {
        if (saverules::isBlank(r))
            continue;
        Line line;
        line.cells = r;
        const qdb::RecordSet rev = db.call(kSearchRevenue, {QStringLiteral("1"), r.dept});
        // Zero rows and several rows are refused alike; clearing the lines keeps a caller from
        // saving the part already read.
        if (rev.rowCount() != 1) {
            p.refusal.text = saverules::unknownRevenueText(r.row, r.dept);
            p.refusal.title = QStringLiteral("Message");
            p.refusal.icon = 48; // exclamation
            p.refusal.row = r.row;
            p.lines.clear();
            return p;
        }
        // The typed Dept. is replaced by the revenue's own RevenueID, along with its item
        // settings, before the later checks use it.
        line.cells.dept = rev.text(0, "RevenueID");
        line.cells.inventoryCode = rev.text(0, "InvCode");
        line.cells.description = rev.text(0, "Revenue");
        line.cells.withItems = rev.text(0, "WithItems");
        line.cells.locationID = rev.text(0, "LocationID");
        // E.g. "2.5" gives 2 (halves go to the even neighbour), "0" gives 1. Quantity is tested
        // first, so a line bad in both shows the quantity message.
        const std::optional<qint64> q = saverules::quantityFactor(r.quantity);
        const std::optional<qdb::Money> a = saverules::lineAmount(r.amount);
        if (!q || !a) {
            p.refusal.text = !q ? saverules::badQuantityText(r.row) : saverules::badAmountText(r.row);
            p.refusal.title = QStringLiteral("Message");
            p.refusal.icon = 48;
            p.refusal.row = r.row;
            p.lines.clear();
            return p;
        }
        // A doctor's fee bills the doctor its code names.
        if (const saverules::Refusal fee =
                saverules::feeLineCheck(line.cells, [&db](const QString& code) { return doctorcode::isListed(db, code); })) {
            p.refusal = fee;
            p.lines.clear();
            return p;
        }
        // Stored only once every check of this line has passed.
        line.quantity = *q;
        line.amount = *a;
        p.lines.append(line);
    }
    // Reached when every row was blank; the refusal names no row.
    if (p.lines.isEmpty()) {
        p.refusal.text = saverules::emptyRequestText();
        p.refusal.title = QStringLiteral("Message");
        p.refusal.icon = 64;
        return p;
    }
    // Each code names an item of its department, at the location of its revenue (not the grid's).
    for (const Line& line : std::as_const(p.lines)) {
        const saverules::Row& c = line.cells;
        const editrules::CodeLookup how = editrules::codeLookup(c.dept, revenueID, c.locationID);
        // Doctor look-ups were already covered by feeLineCheck.
        if (how.lookup == linelookup::Lookup::Doctor)
            continue; // the fee check above
        if (!linelookup::names(db, how.lookup, how.where, c.code, how.activeOnly)) {
            p.refusal.text = linelookup::unknownText(c.row, c.dept, c.code);
            p.refusal.title = QStringLiteral("Message");
            p.refusal.icon = 48;
            p.refusal.row = c.row;
            // The cursor goes to the Code cell with its editor open, so the user can retype it.
            p.refusal.col = 2; // its Code
            p.refusal.openEditor = true;
            p.lines.clear();
            return p;
        }
    }
    return p;
}

Result save(qdb::Database& db, const Header& h, const QList<Line>& lines, const QString& user)
{
    // Compared by address: PostStockCard takes no connection, so its writes join this transaction
    // only when `db` is the program's current one.
    if (&db != qdb::Database::current())
        throw std::logic_error("the request save runs on the program's connection");
    if (lines.isEmpty())
        throw qdb::DbError(QStringLiteral("request save"), saverules::emptyRequestText());
    // A charge never carries a code that names no doctor, nor a fee one billed to no doctor.
    const QString doctorID = doctorcode::normalized(h.doctorID);
    doctorcode::requireListed(db, doctorID);
    for (const Line& line : lines)
        doctorcode::requireFeeListed(db, line.cells.row, line.cells.dept, line.cells.code);
    // Nor a code that names no item of its department, looked up where its revenue keeps its items.
    for (const Line& line : lines) {
        const saverules::Row& c = line.cells;
        const editrules::CodeLookup how = editrules::codeLookup(c.dept, h.revenueID, c.locationID);
        if (how.lookup != linelookup::Lookup::Doctor) // checked just above
            linelookup::requireKnown(db, c.row, c.dept, c.code, how);
    }
    Result res;
    qdb::Transaction tx(db);
    // Read inside the transaction, then cut to whole seconds: 10:15:42.731 becomes 10:15:42.
    res.serverNow = db.now();
    res.serverNow.setTime(QTime(res.serverNow.time().hour(), res.serverNow.time().minute(), res.serverNow.time().second()));
    // Declared after `tx`, so the clock is restored before the transaction object is destroyed.
    const ClockHold hold(db, res.serverNow);
    const QString kind = h.patientKind();

    // The reference.
    const qdb::RecordSet slip = db.call(QStringLiteral("CLINICAL_AREA..sp_pulmogetrefnum"));
    if (slip.isEmpty())
        throw qdb::DbError(QStringLiteral("CLINICAL_AREA..tbPulmoSlip"), QStringLiteral("the charge slip counter has no row"));
    db.call(QStringLiteral("CLINICAL_AREA..sp_pulmoincrefnum"));
    res.reference = saverules::requestReference(slip.value(0, "ChargeSlip").toLongLong());
    const QString billDate = qdt::saveStamp(res.serverNow);

    for (const Line& line : lines) {
        const saverules::Row& c = line.cells;
        const QString code = c.code.trimmed();
        const QString dept = c.dept;
        const QString quantity = quantityText(line.quantity);
        const QString amount = line.amount.plain();

        // One number per line, taken and advanced like the slip; blanks are stripped from it.
        const qdb::RecordSet num = db.call(QStringLiteral("CLINICAL_AREA..sp_pulmogetrequestnum"));
        if (num.isEmpty())
            throw qdb::DbError(QStringLiteral("CLINICAL_AREA..tbPulmoRequestNum"),
                               QStringLiteral("the request counter has no row"));
        const QString number = num.text(0, "Requestnum").remove(QLatin1Char(' '));
        db.call(QStringLiteral("CLINICAL_AREA..sp_pulmoincrequestnum"));
        res.requestNumbers << number;

        // Only an exam line carries a result form.
        QString formType("");
        if (dept == h.revenueID) {
            const qdb::RecordSet f = db.call(QStringLiteral("Clinical_area..sp_getPulmoFormtype"), {code});
            formType = f.isEmpty() ? QString("") : f.text(0, "Formtype");
            res.formType = formType;
        }

        // In nurse mode the row links to the ward's request number; otherwise it links to its own
        // new number.
        const QString linked = h.nurseMode ? c.nurseRequestNum : number;
        db.call(QStringLiteral("CLINICAL_AREA..sp_pulmoaddrequest"),
                {h.hospNum.trimmed(), h.idNum.trimmed(), number, code, amount, doctorID, kind, res.reference, user, linked,
                 formType, quantity, saverules::chargeFlag(dept, h.inPatient, h.revenueID), dept, saverules::statFlag(c.type),
                 QString(""), QStringLiteral("0"), h.doctorName, c.description.trimmed()});

        // Supplies and medicines count as ward lines only when their revenue IDs are set; an empty
        // ID never matches.
        const bool ward = dept == h.revenueID || (!h.csRevenueID.isEmpty() && dept == h.csRevenueID) ||
                          (!h.phRevenueID.isEmpty() && dept == h.phRevenueID);
        // In nurse mode ward lines close the ward's rows. Otherwise only own-department lines add
        // a logbook row; supply and medicine lines add none.
        if (ward && h.nurseMode)
            closeWardRows(db, h, line, res.reference, user, res.serverNow);
        else if (dept == h.revenueID)
            db.call(QStringLiteral("CLINICAL_AREA..sp_pulmoaddnurselogbook"),
                    {h.hospNum, h.patIdNum, code, c.description.trimmed(), amount, user, user, res.reference, h.revenueID, kind,
                     number, quantity, QString("")});

        // Own exams bill with "D" and the line's mark-up (a blank mark-up sends "0"); "MD" lines
        // bill with "P"; any other department posts a stock-card movement from its location.
        if (dept == h.revenueID) {
            const QString markup = c.markupPct.trimmed().isEmpty() ? QStringLiteral("0") : c.markupPct.trimmed();
            db.call(QStringLiteral("CLINICAL_AREA..sp_pulmoaddbill"),
                    {kind, h.idNum, billDate, res.reference, code, amount, h.revenueID, user, quantity, QString(""),
                     QStringLiteral("D"), h.room.trimmed(), markup, doctorID, h.doctorName});
        } else if (dept == QLatin1String("MD")) {
            db.call(QStringLiteral("CLINICAL_AREA..sp_pulmoaddbill"),
                    {kind, h.idNum, billDate, res.reference, code, amount, QStringLiteral("MD"), user, quantity, QString(""),
                     QStringLiteral("P"), h.room.trimmed()});
        } else {
            // The in-patient hospital number goes trimmed, the out-patient one as shown.
            modMain::PostStockCard(c.inventoryCode, h.inPatient ? h.hospNum.trimmed() : h.hospNum, h.idNum.trimmed(), c.code,
                                   res.reference, double(line.quantity), line.amount, QString(""), c.locationID,
                                   h.room.trimmed());
        }
    }

    // Written inside the transaction, so the log entry exists only if the whole request commits.
    db.call(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"),
            {user, h.revenueID, saverules::changeLogAction(h.inPatient, h.patIdNum, res.reference)});
    tx.commit();
    return res;
}

QString plainNumber(const QString& cell)
{
    // A cell that does not parse gives "0".
    const std::optional<qdb::Decimal> d = qdb::Decimal::parse(cell.trimmed());
    if (!d)
        return QStringLiteral("0");
    QString s = d->toString();
    // Trailing zeros are stripped only after a decimal point: "1500.00" goes to "1500." and then
    // "1500", while "1500" stays whole.
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}

void writeChargeSlip(qdb::Database& db, const QString& procedure, const QString& reference, const QString& userCode,
                     const QList<Line>& lines)
{
    const qdb::BusyWords busy(db, qdb::busyText(QStringLiteral("The charge slip was not printed")));
    qdb::Transaction tx(db);
    // The old rows of the reference are cleared in the same transaction as the new ones, so the
    // buffer is replaced as one unit.
    modStoredProcs::ClearPulmoChargeSlip(db, reference);
    // Each line's amount goes through plainNumber, e.g. "250.50" is sent as "250.5".
    for (const Line& l : lines)
        db.call(procedure, {l.cells.code.trimmed(), l.cells.description.trimmed(), quantityText(l.quantity),
                            plainNumber(l.amount.plain()), userCode, reference});
    tx.commit();
}

} // namespace requestsave
