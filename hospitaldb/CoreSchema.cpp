/*
 * Declares the "core" schema module. Its one step creates the hospital information tables of
 * PATIENT_DATA and CLINICAL_AREA. Its demo fills one row in each.
 */
#include "Modules.h"

namespace hdb {

// Settings, session rows, change log, users and passwords, holidays.
Module coreModule() {
    Module m;
    m.name = "core";
    m.steps = {
        [](qdb::Database& db) {
            db.execScript(R"(
CREATE TABLE PATIENT_DATA..tbHospitalInfo(
    HospitalName TEXT, Address TEXT, ClientName TEXT, TinNo TEXT);
CREATE TABLE CLINICAL_AREA..tbHospitalInfo(
    DepartmentName TEXT);
)");
        },
    };
    m.demo = [](qdb::Database& db) {
        // The demo hospital row has an empty ClientName and a null TinNo.
        db.exec("INSERT INTO PATIENT_DATA..tbHospitalInfo(HospitalName, Address, ClientName, TinNo) VALUES(?, ?, ?, ?)",
                {"SAINT ANSELM GENERAL HOSPITAL", "14 RIVERSIDE AVENUE, NORTH DISTRICT", "", QVariant()});
        db.exec("INSERT INTO CLINICAL_AREA..tbHospitalInfo(DepartmentName) VALUES(?)", {"RESPIRATORY THERAPY"});
    };
    return m;
}

} // namespace hdb
