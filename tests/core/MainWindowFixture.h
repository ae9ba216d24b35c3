#pragma once
// A logged-in user on the demo hospital, as start-up leaves the program before it shows the main
// window; the main window is then made and shown for one test.
#include "support/TestDb.h"

#include "billing/Openers.h"
#include "core/ActivityTrail.h"
#include "core/CoreOpeners.h"
#include "core/Openers.h"
#include "core/frmMainMenu.h"
#include "core/frmshow.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "hospitaldb/Passwords.h"
#include "patients/Openers.h"
#include "platform/components/Drug.h"
#include "platform/components/clsCurrentUser.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Windows.h"
#include "requests/Openers.h"
#include "results/Openers.h"
#include "ward/Openers.h"

#include <QtTest>
#include <memory>

class MainWindowFixture {
public:
    static constexpr const char* kUser = "MW01";

    // Windows of other subsystems the main window may open: a scripted showing just closes them.
    static QStringList otherWindows()
    {
        return {"frmAssessment",   "frmListAssessment",  "frmPatientLedger",     "frmPHEntry",          "frmCSEntry",
                "frmPHStatus",     "frmCSRStatus",       "frmNebulization",      "frmResultEntry",      "frmResultInquiry",
                "frmCancelResult", "frmRePrinting",      "frmChargeslipsetting", "frmChargeSlipSearch", "frmTransaction",
                "frmListCashComm", "frmUserRights",      "frmStandBy",           "frmPassEntry",        "frmListPatient",
                "frmOutRequest",   "frmDischargeNotice", "frmClearPatient",      "frmRegisteredOPD",    "frmDateEntry",
                "frmDailyReport",  "frmReportViewer"};
    }

    // The windows every subsystem registers, as start-up registers them.
    static void registerOpeners()
    {
        openers::clear();
        core::registerOpeners();
        patients::registerOpeners();
        requests::registerOpeners();
        results::registerOpeners();
        billing::registerOpeners();
        ward::registerOpeners();
    }

    // Once per test program: the demo hospital and a user.
    void setUp()
    {
        registerOpeners();
        qui::MsgScript::enable();
        qui::ModalScript::enable();
        m_db = std::make_unique<TestDb>(true);
        hdb::addUser(db(), {kUser, "DELA CRUZ", "MARIA", "SANTOS", "PA", "THERAPIST", false}, "Breathe-42");
        modGlobals::gobjCurrentUser.reset(new clsCurrentUser);
        modGlobals::gobjCurrentUser->setPasswordDeptcode("PA");
        QString why;
        QVERIFY2(modGlobals::gobjCurrentUser->login(kUser, "Breathe-42", &why), qPrintable(why));
        modGlobals::gstrEmployeeCode = kUser;
        QString department = "8";
        modGlobals::SetDepartment(department);
        QVERIFY(modMain::ReadHospitalSettings(db()));
    }

    void tearDown()
    {
        closeWindows();
        modGlobals::ReleaseAll();
        m_db.reset();
    }

    qdb::Database& db() { return m_db->db(); }

    // The user's saved rights ("1", "3", ...) and the rights-editor permission.
    void setRights(const QStringList& rights, bool userSettings = false)
    {
        QString text;
        for (const QString& r : rights)
            text += "|" + r;
        db().exec("INSERT OR REPLACE INTO CLINICAL_AREA..tbPulmoUserRights(EmployeeID, EmployeeRights) VALUES(?, ?)",
                  {kUser, text});
        db().exec("UPDATE PASSWORD..tbPasswordMaster SET CheckUserSettings = ? WHERE EmployeeID = ?",
                  {userSettings ? 1 : 0, kUser});
    }

    // A new session row and the main window, loaded and shown, for the client code.
    frmMainMenu* openMainWindow(const QString& client = QString(""))
    {
        modGlobals::gstrClientName = client;
        modGlobals::gobjDrug.reset(new clsDrug);
        modGlobals::glngLogSequence =
            ActivityTrail::OpenSession(db(), modMain::GetNextLogSequence(), kUser, "LogIn:", "1/1/2025 8:00:00 AM");
        qui::ModalScript::on("frmshow", [](QWidget* w) { static_cast<frmshow*>(w)->Timer1_Timer(); });
        for (const QString& cls : otherWindows())
            qui::ModalScript::on(cls, [](QWidget* w) { w->close(); });
        auto* w = qui::instance<frmMainMenu>();
        w->show();
        qui::MsgScript::reset();
        return w;
    }

    void closeWindows()
    {
        qui::resetWindows();
        qui::MsgScript::reset();
        qui::ModalScript::reset();
        modGlobals::gobjDrugList.reset();
    }

    // The trail and whether the session row is closed.
    QString trail(qlonglong session)
    {
        return db().scalar("SELECT Remarks FROM CLINICAL_AREA..tbQEL_UserLogin WHERE logsequence = ?", {session}).toString();
    }
    bool sessionClosed(qlonglong session)
    {
        return !db().scalar("SELECT LogoutDate FROM CLINICAL_AREA..tbQEL_UserLogin WHERE logsequence = ?", {session}).isNull();
    }

    // True when the entry opened its window (shown: the class a person sees first) while the
    // window is registered, or said "<caption> is not available yet." while it is not. An entry that
    // says so for a registered window fails.
    static bool opened(const QString& window, const QString& caption, const QString& shown = QString())
    {
        const QString cls = shown.isEmpty() ? window : shown;
        const bool notAvailable = qui::MsgScript::texts().contains(openers::notAvailableText(caption));
        if (openers::isRegistered(window))
            return !notAvailable &&
                   (qui::ModalScript::shownClasses().contains(cls) || qui::ModalScript::shownModeless().contains(cls));
        return notAvailable;
    }

private:
    std::unique_ptr<TestDb> m_db;
};
