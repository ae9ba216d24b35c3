#include "hospitaldb/requests/Requests.h"

#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "platform/db/Money.h"

// The charge slips of a patient as the reprint lists them, the lines of one slip as it printed
// them, the print buffer's writer, and the laboratory's check of a slip reference.
namespace hdb {

using qdb::Database;
using qdb::ProcedureRegistry;
using qdb::RecordSet;

namespace {

// The slips of one admission or registration, newest first: date, reference, number of lines,
// requesting doctor, amount of the slip as printed (revoked lines included: they were on it), user.
RecordSet chargeSlipsOf(Database& db, const QStringList& a)
{
    const RecordSet raw = db.query("SELECT min(m.transdate), m.RefNum, count(*), max(m.DoctorName), max(m.DoctorID), "
                                   "sum(CAST(round(m.Amount * 100) AS INTEGER)), min(m.UserID) "
                                   "FROM CLINICAL_AREA..tbPulmoMaster m WHERE m.IDNum = ? AND m.RefNum <> '' "
                                   "GROUP BY m.RefNum ORDER BY 1 DESC, 2 DESC",
                                   {arg(a, 0).trimmed()});
    std::vector<QVariantList> rows;
    rows.reserve(size_t(raw.rowCount()));
    for (int r = 0; r < raw.rowCount(); ++r) {
        QString doctor = raw.text(r, 3);
        if (doctor.isEmpty() && !raw.text(r, 4).isEmpty()) {
            // slips saved before the doctor's name was kept with the line
            const RecordSet d =
                db.query("SELECT LastName || ', ' || FirstName FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?", {raw.text(r, 4)});
            doctor = d.isEmpty() ? raw.text(r, 4) : d.text(0, 0);
        }
        const QDateTime when = qdt::parse(raw.text(r, 0));
        rows.push_back({when.isValid() ? QVariant(qdt::saveStamp(when)) : raw.value(r, 0), raw.value(r, 1), raw.value(r, 2),
                        doctor, qdb::Money::fromCentavos(raw.value(r, 5).toLongLong()).toString(), raw.value(r, 6)});
    }
    return RecordSet({"Date", "Charge Slip", "Lines", "Requesting Doctor", "Amount", "User"}, std::move(rows));
}

// The lines of one slip in the order the save wrote them, with the description the slip printed.
// Remarks are empty: the request slip prints none.
RecordSet chargeSlipLines(Database& db, const QStringList& a)
{
    const RecordSet raw = db.query("SELECT RefNum, ItemID, SlipDescription, Quantity, Amount, '' "
                                   "FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ? ORDER BY rowid",
                                   {arg(a, 0).trimmed()});
    std::vector<QVariantList> rows;
    rows.reserve(size_t(raw.rowCount()));
    for (int r = 0; r < raw.rowCount(); ++r) {
        QVariantList row;
        for (int c = 0; c < 6; ++c)
            row << raw.value(r, c);
        rows.push_back(std::move(row));
    }
    return RecordSet({"charge slip no.", "code", "Examination", "Quantity", "Amount", "Remarks"}, std::move(rows));
}

// One line of the print buffer under the slip's reference (the sixth value: the buffer is keyed by
// it). Quantity and amount arrive as text; what is no number is refused.
RecordSet saveChargeSlipLine(Database& db, const QStringList& a)
{
    const QString reference = arg(a, 5).trimmed();
    if (reference.isEmpty())
        throw qdb::DbError(QStringLiteral("Clinical_Area..sp_pulmosavechargeslip"), QStringLiteral("no slip reference"));
    bool qtyOk = false;
    const double quantity = arg(a, 2).trimmed().toDouble(&qtyOk);
    const std::optional<qdb::Money> amount = qdb::Money::parse(arg(a, 3).trimmed());
    if (!qtyOk || !amount)
        throw qdb::DbError(QStringLiteral("Clinical_Area..sp_pulmosavechargeslip"),
                           QStringLiteral("quantity '%1' or amount '%2' is no number").arg(arg(a, 2), arg(a, 3)));
    db.exec("INSERT INTO CLINICAL_AREA..tbPulmoChargeSlip(SlipRef, ItemID, Description, Quantity, Amount, Remarks) "
            "VALUES(?, ?, ?, ?, ?, ?)",
            {reference, arg(a, 0), arg(a, 1), quantity, amount->toDouble(), arg(a, 4)});
    return RecordSet();
}

} // namespace

// The laboratory's charge slip references ("C" + number + "W"): another department's slips, which
// the next charge slip number may not take.
void createLaboratorySlips(Database& db)
{
    db.execScript(R"(
CREATE TABLE IF NOT EXISTS LABORATORY..tbLabChargeSlip(
    RefNum    TEXT PRIMARY KEY COLLATE NOCASE,
    TransDate TEXT NOT NULL);
)");
}

void demoLaboratorySlips(Database& db)
{
    const QString when = qdt::storage(db.now());
    for (const char* ref : {"C1995W", "C2003W", "C2010W"})
        db.exec("INSERT OR IGNORE INTO LABORATORY..tbLabChargeSlip(RefNum, TransDate) VALUES(?, ?)",
                {QString::fromLatin1(ref), when});
}

void registerReprintProcedures()
{
    ProcedureRegistry::add("CLINICAL_AREA..sp_pulmo_getchargeslip",
                           {{"IdNum"}, {}, {"Date", "Charge Slip", "Lines", "Requesting Doctor", "Amount", "User"}},
                           chargeSlipsOf);
    ProcedureRegistry::add("CLINICAL_AREA..sp_pulmo_getchargeslipbyrefnum",
                           {{"RefNum"}, {}, {"charge slip no.", "code", "Examination", "Quantity", "Amount", "Remarks"}},
                           chargeSlipLines);
    ProcedureRegistry::add("CLINICAL_AREA..sp_pulmosavechargeslip",
                           {{"ItemID", "Description", "Quantity", "Amount", "Remarks", "RefNum"}, {}, {}}, saveChargeSlipLine);
    ProcedureRegistry::add(
        "LABORATORY..Verifiy_Chargeslip", {{"RefNum"}, {}, {"RefNum"}}, [](Database& db, const QStringList& a) {
            return db.query("SELECT RefNum FROM LABORATORY..tbLabChargeSlip WHERE RefNum = ?", {arg(a, 0).trimmed()});
        });
}

} // namespace hdb
