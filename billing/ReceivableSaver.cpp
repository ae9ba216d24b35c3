/*
 * Checks a receivable entry's doctor and lines, then writes them. save draws the charge slip
 * reference and a request number per non-blank line, and routes each line by its Dept.ID to the
 * request, fee bill or heart-station calls. writeSlip replaces the slip buffer rows. check must
 * pass before save, because quantityText dereferences the parsed quantity untested. Blank rows are
 * skipped the same way everywhere.
 */
#include "billing/ReceivableSaver.h"

#include "billing/AssessmentPricing.h"
#include "core/DoctorCode.h"
#include "core/modStoredProcs.h"
#include "platform/db/Database.h"
#include "platform/db/DateText.h"
#include "platform/ui/MsgBox.h"

namespace receivablesave {

namespace {

// The quantity parse is dereferenced without a test, so it needs a quantity check has accepted; an
// amount that does not parse becomes 0.
QString quantityText(const Line& l) { return pricing::plainNumber(*qdb::Decimal::parse(l.quantity.trimmed())); }
QString amountText(const Line& l) { return qdb::Money::parse(l.amount.trimmed()).value_or(qdb::Money{}).plain(); }

bool isHeart(const QString& d)
{
    return d == QLatin1String("HK") || d == QLatin1String("HM") || d == QLatin1String("HP") || d == QLatin1String("HN");
}

} // namespace

// A row with a quantity or amount but neither a Dept.ID nor a code still counts as blank and is
// never saved.
bool isBlank(const Line& l) { return l.dept.trimmed().isEmpty() && l.code.trimmed().isEmpty(); }

bool isPosted(const QString& dept) { return dept == QLatin1String("PA") || dept == QLatin1String("MD") || isHeart(dept); }

QString patientKind(const QString& idNum)
{
    return assessmentpricing::isNumericText(idNum) ? QStringLiteral("I") : QStringLiteral("O");
}

std::optional<Refusal> check(const Header& h, const QList<Line>& lines)
{
    // The name and the code are both required, and then the code must name a listed doctor. Only
    // these two refusals set focusDoctor.
    const QString doctorID = doctorcode::normalized(h.doctorID); // a code of blanks is none
    if (h.doctorName.isEmpty() || doctorID.isEmpty())
        return Refusal{QStringLiteral("Pls. supply requesting doctor."), qui::vbInformation, QStringLiteral("Message"), true};
    if (const QString unknown = doctorcode::refusal({doctorID, h.doctorName, QString(), h.doctorListed, QString()});
        !unknown.isEmpty())
        return Refusal{unknown, qui::vbInformation, QStringLiteral("Message"), true};
    bool any = false;
    for (const Line& l : lines) {
        if (isBlank(l))
            continue;
        any = true;
        const QString what = QStringLiteral("Line %1 (%2 %3)").arg(l.gridRow).arg(l.dept.trimmed(), l.code.trimmed());
        if (l.code.trimmed().isEmpty())
            return Refusal{what + QStringLiteral(" has no code."), qui::vbExclamation, QStringLiteral("Message")};
        if (!isPosted(l.dept.trimmed()))
            return Refusal{what + QStringLiteral(" is of a department this window does not charge: change its Dept.ID."),
                           qui::vbExclamation, QStringLiteral("Message")};
        const std::optional<qdb::Decimal> q = qdb::Decimal::parse(l.quantity.trimmed());
        // The quantity must be above 0 and at most 9,999 at any scale. For example, "2.5" parses
        // as 25 units at scale 1 and passes against 99,990, while "10000" fails; a fraction such
        // as 0.5 is accepted.
        if (!q || q->units <= 0 || q->units > 9999 * qdb::kPow10[q->scale])
            return Refusal{what + QStringLiteral(": the quantity is not a number from 1 to 9,999."), qui::vbExclamation,
                           QStringLiteral("Message")};
        const std::optional<qdb::Money> a = qdb::Money::parse(l.amount.trimmed());
        // An amount of zero is accepted; only an unparseable or negative amount is refused.
        if (!a || *a < qdb::Money{})
            return Refusal{what + QStringLiteral(": the amount is not an amount."), qui::vbExclamation,
                           QStringLiteral("Message")};
    }
    if (!any)
        return Refusal{QStringLiteral("There is nothing to save: enter at least one line."), qui::vbExclamation,
                       QStringLiteral("Message")};
    return std::nullopt;
}

Result save(qdb::Database& db, const Header& h, const QList<Line>& lines, const QString& user)
{
    const QString doctorID = doctorcode::normalized(h.doctorID);
    // These lookups run before the transaction opens, so an unknown doctor throws with nothing
    // begun.
    doctorcode::requireListed(db, doctorID); // a charge never carries a code that names no doctor
    for (const Line& l : lines) // nor a fee one for no doctor
        if (!isBlank(l))
            doctorcode::requireFeeListed(db, l.gridRow, l.dept, l.code);
    Result res;
    const QString kind = patientKind(h.idNum);
    // The heart-station calls receive the typed doctor name only when the code is "0"; any other
    // code sends an empty name.
    const QString otherDoctor = doctorID == QLatin1String("0") ? h.doctorName : QString("");
    qdb::Transaction tx(db);
    // The server's clock is read once, so every bill line of this save carries the same stamp.
    const QString serverNow = qdt::saveStamp(db.now());
    if (!h.cashBasis) {
        // The counter is read, then advanced inside the same transaction: a ChargeSlip of " 15 "
        // gives the reference "C15PA". In cash-basis mode no number is drawn and refNum stays
        // empty.
        const qdb::RecordSet slip = db.call(QStringLiteral("CLINICAL_AREA..sp_pulmogetrefnum"));
        if (slip.isEmpty())
            throw qdb::DbError(QStringLiteral("CLINICAL_AREA..tbPulmoSlip"),
                               QStringLiteral("the charge slip counter has no row"));
        db.call(QStringLiteral("CLINICAL_AREA..sp_pulmoincrefnum"));
        res.refNum = QStringLiteral("C") + slip.text(0, "ChargeSlip").trimmed() + QStringLiteral("PA");
    }
    for (const Line& l : lines) {
        if (isBlank(l))
            continue;
        const QString dept = l.dept.trimmed();
        const QString code = l.code.trimmed();
        const QString quantity = quantityText(l);
        const QString amount = amountText(l);
        const QString chargeFlag = dept == QLatin1String("MD") ? QStringLiteral("1") : QStringLiteral("0");
        const QString billKind = dept == QLatin1String("MD") ? QStringLiteral("P") : QStringLiteral("D");
        // Every non-blank line draws and advances a request number, fee lines included, and each
        // number is returned in line order even where the line's calls do not use it.
        const qdb::RecordSet num = db.call(QStringLiteral("CLINICAL_AREA..sp_pulmogetrequestnum"));
        if (num.isEmpty())
            throw qdb::DbError(QStringLiteral("CLINICAL_AREA..tbPulmoRequestNum"),
                               QStringLiteral("the request counter has no row"));
        const QString number = num.text(0, "Requestnum").trimmed();
        db.call(QStringLiteral("CLINICAL_AREA..sp_pulmoincrequestnum"));
        res.requestNumbers << number;
        if (dept == QLatin1String("PA")) {
            // The linked number is empty in cash-basis mode. In nurse mode it is the nurse's
            // number for that grid row when one exists and is not empty, and otherwise the new
            // number. Outside both modes it is the new number.
            QString linked = number;
            if (h.cashBasis) {
                linked = QString("");
            } else if (h.nurseMode) {
                // Rows below the nurse's load carry their own request number.
                const QString nurse = l.gridRow >= 0 && l.gridRow < h.nurseReqNums.size() ? h.nurseReqNums[l.gridRow] : QString();
                linked = nurse.isEmpty() ? number : nurse;
            }
            // Under cash basis the request is filed under the cashier's OR number and no bill line
            // is written; otherwise both use the charge slip reference.
            db.call(QStringLiteral("CLINICAL_AREA..sp_pulmoaddrequest"),
                    {h.hospNum.trimmed(), h.idNum.trimmed(), number, code, amount, doctorID, QStringLiteral("O"),
                     h.cashBasis ? h.cashOrNum : res.refNum, user, linked, QString(""), quantity, chargeFlag, dept, QString(""),
                     QString(""), QStringLiteral("0"), h.doctorName});
            if (!h.cashBasis)
                db.call(QStringLiteral("Clinical_Area..sp_pulmoaddbill"),
                        {QStringLiteral("O"), h.idNum, serverNow, res.refNum, code, amount, h.revenueID, user, quantity,
                         QString(""), billKind, h.room.trimmed(), doctorID, h.doctorName});
        } else if (dept == QLatin1String("MD")) {
            // A doctor's fee line writes only a bill line, under the "MD" revenue code, with no
            // request row.
            db.call(QStringLiteral("Clinical_Area..sp_pulmoaddbill"),
                    {QStringLiteral("O"), h.idNum, serverNow, res.refNum, code, amount, QStringLiteral("MD"), user, quantity,
                     QStringLiteral("PA"), billKind, h.room.trimmed()});
        } else if (isHeart(dept)) {
            db.call(QStringLiteral("Cardio..sp_hrtaddrequest"), {h.hospNum.trimmed(),
                                                                 h.idNum.trimmed(),
                                                                 number,
                                                                 code,
                                                                 amount,
                                                                 doctorID,
                                                                 kind,
                                                                 res.refNum,
                                                                 user,
                                                                 number,
                                                                 QString(""),
                                                                 quantity,
                                                                 chargeFlag,
                                                                 QString(""),
                                                                 QStringLiteral("0"),
                                                                 otherDoctor,
                                                                 QString(""),
                                                                 QString(""),
                                                                 QString(""),
                                                                 dept,
                                                                 QStringLiteral("N")});
            // Only an HK line is billed here; HM, HP and HN lines write the heart-station request
            // alone.
            if (dept == QLatin1String("HK"))
                db.call(QStringLiteral("Cardio..sp_addbill"),
                        {kind, h.idNum, serverNow, res.refNum, code, amount, QStringLiteral("HK"), user, quantity,
                         QStringLiteral("HS"), billKind, doctorID, otherDoctor});
        }
    }
    // Runs once after all lines, still inside the transaction; a throw anywhere earlier never
    // reaches the commit.
    db.call(QStringLiteral("Billing..sp_Pars_UpdateReceivableOtherInfo"), {h.idNum.trimmed(), QStringLiteral("0")});
    tx.commit();
    return res;
}

void writeSlip(qdb::Database& db, const QString& key, const QList<Line>& lines, const QString& user)
{
    qdb::Transaction tx(db);
    // Clearing first makes the write a replacement: rows under the key that the new lines do not
    // repeat are gone after the commit.
    modStoredProcs::ClearPulmoChargeSlip(db, key);
    for (const Line& l : lines) {
        if (isBlank(l))
            continue;
        // The description goes in as typed and untrimmed, while the code is trimmed and the
        // quantity and amount are normalised as in save.
        db.call(QStringLiteral("Clinical_Area..sp_PulmoSaveChargeSlip2"),
                {l.code.trimmed(), l.description, quantityText(l), amountText(l), user, key});
    }
    tx.commit();
}

} // namespace receivablesave
