/*
 * Fills the master-code tables from fixed in-code tables, one parameterised INSERT per row. Exams
 * and other-section items keep only a base price each; classRates derives their nine class rates,
 * and demoExams then derives HMO and ICU rates from those. Stock items carry their own on-hand
 * quantity per location, and a negative quantity means no stock row at all. demoCodes is the only
 * entry point and calls the five fillers one after another; none of them reads what another wrote.
 */
#include "hospitaldb/codes/Codes.h"

#include <QtMath>
#include <array>

// The demo hospital's master codes: exams and other-section items with their rates, revenue codes,
// stock with prices and stock on hand, dosages, civil statuses and towns.
namespace hdb {

namespace {

// The nine room-class rates of a base price (A ward .. E suite, F special programme, G isolation,
// H plan or HMO, I emergency room), rounded to whole pesos.
std::array<double, 9> classRates(double base)
{
    // Positions follow the class order in the comment above (A..I). For example, base 1600 gives
    // 1600, 1760, 1920, 2080, 2320, 1280, 2400, 1840, 2000.
    static const double factor[9] = {1.00, 1.10, 1.20, 1.30, 1.45, 0.80, 1.50, 1.15, 1.25};
    std::array<double, 9> r{};
    for (int i = 0; i < 9; ++i)
        r[size_t(i)] = double(qRound(base * factor[i]));
    return r;
}

// Writes one tbCoQelExam row per entry of the table below, all under revenue code "PA".
void demoExams(qdb::Database& db)
{
    struct Exam {
        const char* code;
        const char* name;
        const char* form;
        double base;
        const char* fix;
        int active;
    };
    // fix goes to FixRate and form to Formtype; active 0 marks the one discontinued exam, which is
    // still inserted.
    static const Exam exams[] = {
        {"ABG", "ARTERIAL BLOOD GAS ANALYSIS", "A", 1850, "Y", 1},
        {"ABGE", "ARTERIAL BLOOD GAS WITH ELECTROLYTES", "A", 2400, "Y", 1},
        {"VBG", "VENOUS BLOOD GAS ANALYSIS", "A", 1500, "Y", 1},
        {"PEF", "PEAK EXPIRATORY FLOW MEASUREMENT", "B", 450, "Y", 1},
        {"PEFS", "PEAK FLOW SERIAL MONITORING (PER DAY)", "B", 900, "Y", 1},
        {"SPIRO", "SPIROMETRY", "", 1600, "Y", 1},
        {"SPBD", "SPIROMETRY PRE AND POST BRONCHODILATOR", "", 2500, "Y", 1},
        {"PFT", "COMPLETE PULMONARY FUNCTION TEST", "", 5200, "Y", 1},
        {"DLCO", "DIFFUSING CAPACITY TEST (DLCO)", "", 3800, "Y", 1},
        {"MIPMEP", "MAXIMAL RESPIRATORY PRESSURES (MIP/MEP)", "", 1100, "Y", 1},
        {"6MWT", "SIX-MINUTE WALK TEST", "", 900, "Y", 1},
        {"POX", "PULSE OXIMETRY (SPOT CHECK)", "", 150, "Y", 1},
        {"POXC", "CONTINUOUS PULSE OXIMETRY (PER DAY)", "", 600, "Y", 1},
        {"NEB", "NEBULIZATION (PER TREATMENT)", "", 250, "Y", 1},
        {"CPT", "CHEST PHYSIOTHERAPY (PER SESSION)", "", 400, "Y", 1},
        {"IS", "INCENTIVE SPIROMETRY TRAINING", "", 300, "Y", 1},
        {"SPUT", "SPUTUM INDUCTION", "", 650, "Y", 1},
        {"ETS", "ENDOTRACHEAL SUCTIONING", "", 350, "Y", 1},
        {"MV", "MECHANICAL VENTILATOR CARE (PER DAY)", "", 3500, "N", 1},
        {"CPAP", "CPAP SET-UP AND MONITORING", "", 1200, "N", 1},
        {"BIPAP", "BIPAP SET-UP AND MONITORING", "", 1800, "N", 1},
        {"IPPB", "IPPB TREATMENT (DISCONTINUED)", "", 500, "Y", 0},
    };
    for (const Exam& e : exams) {
        const auto r = classRates(e.base);
        // The bound values must follow the column list of the INSERT below in the same order: 4
        // identity fields, 9 class rates, Outpatient, 9 HMO rates, HMOICURate, IcuRate, Formtype,
        // Active, 27 in all.
        QVariantList v{e.code, e.name, "PA", e.fix};
        for (double x : r)
            v << x;
        // The Outpatient rate is the base price itself, not one of the class rates.
        v << e.base;
        // Each HMO rate is 10% over the already rounded class rate, so for SPIRO HMORateB is
        // qRound(1760 * 1.10) = 1936.
        for (double x : r)
            v << double(qRound(x * 1.10)); // HMO rates A..I
        // Both ICU rates come from the base price, not the class rates: for SPIRO, HMOICURate is
        // qRound(1600 * 1.65) = 2640 and IcuRate is qRound(1600 * 1.50) = 2400.
        v << double(qRound(e.base * 1.65)) << double(qRound(e.base * 1.50)) << e.form << e.active;
        db.exec("INSERT INTO BUILD_FILE..tbCoQelExam(QelExamID, QelExam, RevenueID, FixRate,"
                " RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI, Outpatient,"
                " HMORateA, HMORateB, HMORateC, HMORateD, HMORateE, HMORateF, HMORateG, HMORateH, HMORateI,"
                " HMOICURate, IcuRate, Formtype, Active)"
                " VALUES(?,?,?,?, ?,?,?,?,?,?,?,?,?, ?, ?,?,?,?,?,?,?,?,?, ?,?,?,?)",
                v);
    }
}

// Equipment ("EQ") and oxygen ("OX") items; each row's section is written as its RevenueID.
void demoOtherRevenues(qdb::Database& db)
{
    struct Item {
        const char* code;
        const char* name;
        const char* section;
        double base;
        const char* fix;
    };
    static const Item items[] = {
        {"EQ001", "NEBULIZER MACHINE (PER USE)", "EQ", 150, "Y"},
        {"EQ002", "MECHANICAL VENTILATOR RENTAL (PER DAY)", "EQ", 2800, "N"},
        {"EQ003", "CPAP MACHINE (PER DAY)", "EQ", 1500, "Y"},
        {"EQ004", "BIPAP MACHINE (PER DAY)", "EQ", 2000, "Y"},
        {"EQ005", "PULSE OXIMETER MONITOR (PER DAY)", "EQ", 300, "Y"},
        {"EQ006", "SUCTION MACHINE (PER USE)", "EQ", 200, "Y"},
        {"EQ007", "INFANT OXYGEN HOOD (PER DAY)", "EQ", 350, "Y"},
        {"EQ008", "HIGH-FLOW NASAL CANNULA SYSTEM (PER DAY)", "EQ", 2500, "N"},
        {"OX001", "OXYGEN VIA NASAL CANNULA (PER HOUR)", "OX", 60, "Y"},
        {"OX002", "OXYGEN VIA SIMPLE FACE MASK (PER HOUR)", "OX", 70, "Y"},
        {"OX003", "OXYGEN VIA NON-REBREATHER MASK (PER HOUR)", "OX", 90, "Y"},
        {"OX004", "OXYGEN TANK (FULL CYLINDER)", "OX", 1800, "Y"},
        {"OX005", "OXYGEN CONCENTRATOR (PER DAY)", "OX", 600, "Y"},
        {"OX006", "HIGH-FLOW OXYGEN (PER HOUR)", "OX", 150, "Y"},
        {"OX007", "OXYGEN FOR PATIENT TRANSPORT (PER TRIP)", "OX", 350, "N"},
    };
    // Uses the same class rates as the exams but has no HMO or ICU columns, so 14 values bind to
    // the 14 placeholders.
    for (const Item& it : items) {
        const auto r = classRates(it.base);
        QVariantList v{it.code, it.name, it.section, it.fix};
        for (double x : r)
            v << x;
        v << it.base;
        db.exec("INSERT INTO BUILD_FILE..tbCoOtherRevenue(OtherRevenueID, OtherRevenue, RevenueID, FixRate,"
                " RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI, Outpatient)"
                " VALUES(?,?,?,?, ?,?,?,?,?,?,?,?,?, ?)",
                v);
    }
}

// Revenue codes; only PH and CS name a stock-card revenue, a location and an inventory code, and
// only they have SearchInventory set to 1.
void demoRevenueCodes(qdb::Database& db)
{
    struct Rev {
        const char* id;
        const char* name;
        const char* active;
        QVariant stock;
        QVariant loc;
        QVariant inv;
        const char* with;
        int search;
    };
    // The PH and CS locations "20" and "21" are location IDs that demoStock also inserts into
    // tbInvLocation. LB and XR are written with PAActive "N", and HS is the only code with
    // WithItems "N".
    const Rev revs[] = {
        {"PA", "PULMONARY EXAMS", "Y", QVariant(), QVariant(), QVariant(), "Y", 0},
        {"MD", "DOCTOR'S FEE", "Y", QVariant(), QVariant(), QVariant(), "Y", 0}, // its items: the doctors
        {"EQ", "PULMONARY EQUIPMENT", "Y", QVariant(), QVariant(), QVariant(), "Y", 0},
        {"OX", "OXYGEN", "Y", QVariant(), QVariant(), QVariant(), "Y", 0},
        {"PH", "PULMO MEDICINES", "Y", "PH", "20", "PH", "Y", 1},
        {"CS", "PULMO SUPPLIES", "Y", "CS", "21", "CS", "Y", 1},
        {"HS", "READER'S FEE", "Y", QVariant(), QVariant(), QVariant(), "N", 0},
        {"LB", "LABORATORY", "N", QVariant(), QVariant(), QVariant(), "Y", 0},
        {"XR", "RADIOLOGY", "N", QVariant(), QVariant(), QVariant(), "Y", 0},
    };
    for (const Rev& r : revs)
        db.exec("INSERT INTO BUILD_FILE..tbCoRevenueCode(RevenueID, Revenue, PAActive, StockCardRevenueID,"
                " LocationID, InvCode, WithItems, SearchInventory) VALUES(?,?,?,?,?,?,?,?)",
                {r.id, r.name, r.active, r.stock, r.loc, r.inv, r.with, r.search});
}

// Locations, generics, item masters and on-hand stock for the inventory tables.
void demoStock(qdb::Database& db)
{
    const QList<QVariantList> locations = {{"20", "PHARMACY"}, {"21", "CENTRAL SUPPLY ROOM"}, {"196", "PULMONARY MEDICINE CART"}};
    for (const QVariantList& l : locations)
        db.exec("INSERT INTO INVENTORY..tbInvLocation(LocationID, Location) VALUES(?, ?)", l);

    // GenericID values link to the generic field of the PH items below; CS items have no generic.
    const QList<QVariantList> generics = {
        {"9001", "SALBUTAMOL", "BRONCHODILATOR"},
        {"9002", "IPRATROPIUM BROMIDE", "ANTICHOLINERGIC BRONCHODILATOR"},
        {"9003", "BUDESONIDE", "INHALED CORTICOSTEROID"},
        {"9004", "IPRATROPIUM + SALBUTAMOL", "BRONCHODILATOR COMBINATION"},
        {"9005", "ACETYLCYSTEINE", "MUCOLYTIC"},
        {"9006", "SODIUM CHLORIDE", "DILUENT"},
        {"9007", "RACEMIC EPINEPHRINE", "VASOCONSTRICTOR"},
        {"9008", "HYPERTONIC SALINE", "MUCOACTIVE AGENT"},
        {"9009", "FLUTICASONE", "INHALED CORTICOSTEROID"},
    };
    for (const QVariantList& g : generics)
        db.exec("INSERT INTO INVENTORY..tbInvGeneric(GenericID, GenericName, ClassificationName) VALUES(?,?,?)", g);

    // in and out become SellingPriceIn and SellingPriceOut; at20, at21 and at196 are the on-hand
    // quantities at locations "20", "21" and "196".
    struct Item {
        const char* id;
        const char* name;
        QVariant generic;
        const char* type;
        const char* unit;
        double in, out;
        int inactive;
        double at20, at21, at196;
    };
    const double no = -1; // no stock row at that location
    // Item codes are numbers of five digits: the ward slips' Code takes five characters, and a Code
    // that reads as a number is looked up as a code (anything else as the start of a name).
    const Item items[] = {
        {"10101", "SALBUTAMOL 2.5MG/2.5ML NEBULE", "9001", "PH", "NEBULE", 28, 32, 0, 480, no, 60},
        {"10102", "SALBUTAMOL 100MCG INHALER 200 DOSES", "9001", "PH", "INHALER", 420, 480, 0, 35, no, no},
        {"10103", "IPRATROPIUM 500MCG/2ML NEBULE", "9002", "PH", "NEBULE", 54, 62, 0, 220, no, 40},
        {"10104", "IPRATROPIUM + SALBUTAMOL 0.5MG/2.5MG NEBULE", "9004", "PH", "NEBULE", 48, 55, 0, 360, no, 50},
        {"10105", "BUDESONIDE 500MCG/2ML NEBULE", "9003", "PH", "NEBULE", 95, 110, 0, 150, no, no},
        {"10106", "BUDESONIDE 1MG/2ML NEBULE", "9003", "PH", "NEBULE", 160, 185, 0, 80, no, no},
        {"10107", "ACETYLCYSTEINE 100MG/ML 3ML AMPULE", "9005", "PH", "AMPULE", 75, 86, 0, 120, no, no},
        {"10108", "SODIUM CHLORIDE 0.9% 3ML NEBULE", "9006", "PH", "NEBULE", 12, 14, 0, 900, no, 100},
        {"10109", "HYPERTONIC SALINE 3% 4ML NEBULE", "9008", "PH", "NEBULE", 38, 44, 0, 0, no, no},
        {"10110", "RACEMIC EPINEPHRINE 2.25% 0.5ML VIAL", "9007", "PH", "VIAL", 310, 355, 0, 24, no, no},
        {"10111", "FLUTICASONE 125MCG INHALER 120 DOSES", "9009", "PH", "INHALER", 690, 790, 0, 18, no, no},
        {"10112", "SALBUTAMOL 5MG/ML RESPIRATOR SOLUTION 20ML", "9001", "PH", "BOTTLE", 260, 300, 1, 6, no, no},
        {"20201", "NEBULIZER KIT ADULT", QVariant(), "CS", "PC", 85, 98, 0, no, 300, no},
        {"20202", "NEBULIZER KIT PEDIA", QVariant(), "CS", "PC", 85, 98, 0, no, 150, no},
        {"20203", "NASAL CANNULA ADULT", QVariant(), "CS", "PC", 45, 52, 0, no, 400, no},
        {"20204", "NASAL CANNULA PEDIA", QVariant(), "CS", "PC", 45, 52, 0, no, 120, no},
        {"20205", "SIMPLE FACE MASK ADULT", QVariant(), "CS", "PC", 60, 69, 0, no, 200, no},
        {"20206", "NON-REBREATHER MASK ADULT", QVariant(), "CS", "PC", 140, 160, 0, no, 80, no},
        {"20207", "SUCTION CATHETER FR 14", QVariant(), "CS", "PC", 25, 29, 0, no, 500, no},
        {"20208", "SUCTION CATHETER FR 10", QVariant(), "CS", "PC", 25, 29, 0, no, 300, no},
        {"20209", "ABG SYRINGE 3ML HEPARINIZED", QVariant(), "CS", "PC", 120, 138, 0, no, 250, no},
        {"20210", "SPIROMETER MOUTHPIECE DISPOSABLE", QVariant(), "CS", "PC", 35, 40, 0, no, 400, no},
        {"20211", "PEAK FLOW METER MOUTHPIECE", QVariant(), "CS", "PC", 20, 23, 0, no, 300, no},
        {"20212", "VENTILATOR CIRCUIT ADULT", QVariant(), "CS", "SET", 950, 1090, 0, no, 40, no},
        {"20213", "HEAT AND MOISTURE EXCHANGER FILTER", QVariant(), "CS", "PC", 180, 207, 0, no, 90, no},
        {"20214", "INCENTIVE SPIROMETER", QVariant(), "CS", "PC", 380, 437, 0, no, 35, no},
        {"20215", "OXYGEN HUMIDIFIER BOTTLE", QVariant(), "CS", "PC", 150, 172, 0, no, 60, no},
        {"20216", "SPACER DEVICE WITH MASK", QVariant(), "CS", "PC", 450, 517, 0, 12, 20, no},
        {"20217", "CORRUGATED TUBING 6FT", QVariant(), "CS", "PC", 95, 109, 0, no, 0, no},
    };
    // Every item gets a master row even when it has no stock anywhere; inactive 1 (item 10112)
    // still inserts it.
    for (const Item& it : items) {
        db.exec("INSERT INTO INVENTORY..tbInvMaster(ItemID, ItemName, GenericID, ItemType, Unit,"
                " SellingPriceIn, SellingPriceOut, Inactive) VALUES(?,?,?,?,?,?,?,?)",
                {it.id, it.name, it.generic, it.type, it.unit, it.in, it.out, it.inactive});
        // Pairs each location ID with this item's quantity so one loop can write up to three stock
        // rows.
        const std::pair<const char*, double> stock[] = {{"20", it.at20}, {"21", it.at21}, {"196", it.at196}};
        // A quantity of 0 still writes a row (10109 at "20", 20217 at "21"), which differs from
        // the negative marker that writes none. Item 20216 gets two rows, at "20" and "21".
        for (const auto& [loc, qty] : stock)
            if (qty >= 0)
                db.exec("INSERT INTO INVENTORY..tbInvent(ItemID, LocationID, OnHand) VALUES(?,?,?)", {it.id, loc, qty});
    }
}

// Dosages, civil statuses and towns, each a plain list bound in column order.
void demoSmallLists(qdb::Database& db)
{
    // For the interval codes, Frequency is 24 divided by the hours, so Q4H is 6 and Q2H is 12. OD,
    // HS, STAT and PRN are all 1.
    const QList<QVariantList> dosages = {
        {"OD", "ONCE A DAY", 1},     {"BID", "TWICE A DAY", 2},   {"TID", "THREE TIMES A DAY", 3}, {"QID", "FOUR TIMES A DAY", 4},
        {"Q4H", "EVERY 4 HOURS", 6}, {"Q6H", "EVERY 6 HOURS", 4}, {"Q8H", "EVERY 8 HOURS", 3},     {"Q12H", "EVERY 12 HOURS", 2},
        {"HS", "AT BEDTIME", 1},     {"STAT", "AT ONCE", 1},      {"PRN", "AS NEEDED", 1},         {"Q2H", "EVERY 2 HOURS", 12},
    };
    for (const QVariantList& d : dosages)
        db.exec("INSERT INTO BUILD_FILE..tbCoDosage(DosageID, Dosage, Frequency) VALUES(?,?,?)", d);

    // The IDs are text, "0" to "5", not integers.
    const QList<QVariantList> civil = {{"0", "Child"},    {"1", "Single"},    {"2", "Married"},
                                       {"3", "Widow/er"}, {"4", "Separated"}, {"5", "Divorced"}};
    for (const QVariantList& c : civil)
        db.exec("INSERT INTO BUILD_FILE..tbCoCivilStatus(CivilStatusID, CivilStatus) VALUES(?,?)", c);

    // ZipCode is the distinguishing field: the town name "SAN ISIDRO" appears twice, under 3102
    // and 3142, in different provinces.
    const QList<QVariantList> towns = {
        {"3100", "NORTH DISTRICT", "RIVER PROVINCE"}, {"3101", "RIVERSIDE", "RIVER PROVINCE"},
        {"3102", "SAN ISIDRO", "RIVER PROVINCE"},     {"3103", "SANTA CRUZ", "RIVER PROVINCE"},
        {"3104", "BAGONG BAYAN", "RIVER PROVINCE"},   {"3105", "MALIGAYA", "RIVER PROVINCE"},
        {"3106", "SAN ROQUE", "RIVER PROVINCE"},      {"3107", "PALAYAN", "RIVER PROVINCE"},
        {"3120", "SAN JOSE", "HIGHLAND PROVINCE"},    {"3121", "MATAAS NA LUPA", "HIGHLAND PROVINCE"},
        {"3122", "BUENAVISTA", "HIGHLAND PROVINCE"},  {"3123", "SANTA ROSA", "HIGHLAND PROVINCE"},
        {"3124", "LIBERTAD", "HIGHLAND PROVINCE"},    {"3125", "SAN MIGUEL", "HIGHLAND PROVINCE"},
        {"3140", "PUERTO BAGO", "COASTAL PROVINCE"},  {"3141", "DALAMPASIGAN", "COASTAL PROVINCE"},
        {"3142", "SAN ISIDRO", "COASTAL PROVINCE"},   {"3143", "SANTA MARIA", "COASTAL PROVINCE"},
        {"3144", "BAYBAYIN", "COASTAL PROVINCE"},     {"3145", "SAN PEDRO", "COASTAL PROVINCE"},
        {"3160", "CENTRAL CITY", "METRO DISTRICT"},   {"3161", "EAST GATE", "METRO DISTRICT"},
        {"3162", "WEST GATE", "METRO DISTRICT"},      {"3163", "UNIVERSITY HILLS", "METRO DISTRICT"},
        {"3164", "PORT AREA", "METRO DISTRICT"},      {"3165", "SAN LORENZO", "METRO DISTRICT"},
    };
    for (const QVariantList& t : towns)
        db.exec("INSERT INTO BUILD_FILE..tbCoTown(ZipCode, Town, Province) VALUES(?,?,?)", t);
}

} // namespace

// Runs each filler once; calling it again would insert every row a second time.
void demoCodes(qdb::Database& db)
{
    demoExams(db);
    demoOtherRevenues(db);
    demoRevenueCodes(db);
    demoStock(db);
    demoSmallLists(db);
}

} // namespace hdb
