#pragma once
// What the result window tests share: the components and the logged-in user the windows read, a
// charged request with its log book row, the windows nothing in the program opens made openable, and
// a window opened as the dispatch opens it while a script acts on it.
#include "core/Openers.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modMainReports.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/PatientComponents.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/db/Database.h"
#include "platform/ui/Windows.h"
#include "results/Openers.h"
#include "results/ResultForm.h"

#include <QtTest>
#include <functional>

namespace resultfixture {

// The patient and code search components, a user of the department logged in (1002 unless told),
// the hospital's name and address (with apostrophes), the report folder of the source tree and the
// result windows' openers.
inline void setUp(const QString& user = QStringLiteral("1002"), const QString& password = QStringLiteral("therapy1002"))
{
    using namespace modGlobals;
    gobjPatient.reset(new clsPatient);
    gobjAdmission = gobjPatient->clsAdmission();
    gobjPatientMaster = gobjPatient->clsPatientMaster();
    gobjPatientSearch.reset(new clsPatientSearch);
    gobjCodeSearch.reset(new clsCodeSearch);
    gobjCodeSearch->setSearchMode(true);
    gobjCurrentUser.reset(new clsCurrentUser);
    gobjCurrentUser->setPasswordDeptcode("PA");
    QVERIFY(gobjCurrentUser->login(user, password));
    gstrEmployeeCode = user;
    gstrRevenueID = "PA";
    gstrCompany = "ST. LUKE'S GENERAL HOSPITAL";
    gstrAddress = "12 O'Brien Street";
    modMain::SetAppPath(qEnvironmentVariable("QUELLORA_SOURCE_DIR"));
    results::registerOpeners();
}

inline void tearDown()
{
    qui::resetWindows();
    openers::clear();
    modMain::SetAppPath(QString());
    modGlobals::ReleaseAll();
}

// A request `number` in "X" of an in-patient still admitted, for the first exam of `formtype`, with
// its nurse log book row.
inline void addChargedRequest(qdb::Database& db, const QString& number, const QString& formtype = "A",
                              const QString& doctor = QString(""))
{
    const qdb::RecordSet stay = db.query("SELECT IdNum, HospNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL "
                                         "AND HospNum IN (SELECT HospNum FROM PATIENT_DATA..tbMaster) ORDER BY IdNum LIMIT 1");
    const QString exam =
        db.scalar("SELECT QelExamID FROM BUILD_FILE..tbCoQelExam WHERE Formtype = ? AND RevenueID = 'PA' ORDER BY 1 LIMIT 1",
                  {formtype})
            .toString();
    db.exec("INSERT INTO CLINICAL_AREA..tbPulmoMaster(RequestNum, HospNum, IDNum, ItemID, NurseRequestNum, Formtype, "
            "RequestStatus, RefNum, DoctorID, PatientType, RevenueID, transdate) "
            "VALUES(?, ?, ?, ?, ?, ?, 'X', ?, ?, 'I', 'PA', '2026-03-05 09:00:00')",
            {number, stay.text(0, 1), stay.text(0, 0), exam, number, formtype, "C" + number + "PA", doctor});
    db.exec("INSERT INTO STATION..tbNurseLogBook(RequestNum, IdNum, HospNum, RevenueID, ItemID, RequestDate, RecordStatus) "
            "VALUES(?, ?, ?, 'PA', ?, '2026-03-05 09:00:00', 'X')",
            {number, stay.text(0, 0), stay.text(0, 1), exam});
}

// BEZ's and JAT's windows, which nothing in the program opens, opened here as the result openers open
// the others.
template<class W>
void openDirect(openers::ResultEntry& h)
{
    W* w = qui::fresh<W>();
    w->PatHospNum = h.PatHospNum;
    w->PatIdNum = h.PatIdNum;
    w->PatRequestNum = h.PatRequestNum;
    w->ShowRecord = h.ShowRecord;
    w->Form_Load();
    openers::show(w, h);
}

inline void registerWindowsNothingOpens()
{
    openers::add<openers::ResultEntry>("frmResult_BEZ", openDirect<frmResult_BEZ>);
    openers::add<openers::ResultEntry>("frmResult_JAT", openDirect<frmResult_JAT>);
}

// Opens `window` for the request as the dispatch does; `action` runs while it shows.
inline void openResult(qdb::Database& db, const QString& window, const QString& request, bool showRecord,
                       const std::function<void(ResultForm*)>& action)
{
    const qdb::RecordSet r = db.query("SELECT HospNum, IDNum FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?", {request});
    qui::ModalScript::once(window, [&](QWidget* w) { action(static_cast<ResultForm*>(w)); });
    openers::ResultEntry h;
    h.PatHospNum = r.text(0, 0);
    h.PatIdNum = r.text(0, 1);
    h.PatRequestNum = request;
    h.ShowRecord = showRecord;
    QVERIFY(openers::open(window, h));
}

} // namespace resultfixture
