#pragma once
#include "platform/db/Money.h"

#include <QString>

namespace qdb {
class Database;
class RecordSet;
} // namespace qdb

// One record of the department's exam master, loaded by exam code (gobjLoadExam). The getters give
// the last exam found: a load that finds nothing changes Found alone.
//
// Amounts are Money: a null rate or professional fee reads 0. The professional fees are given out
// as their plain number ("250", "312.5"), as the cash assessment takes them.
class clsLoadExam {
public:
    // Keeps the program's connection at creation (null when none is open yet: then the one open at
    // the first load).
    clsLoadExam();

    void LoadExam(const QString& examCode);

    QString RevenueID; // set by the caller; stored and kept, never read here

    bool Found() const { return m_found; }
    QString ExamID() const { return m_examID; }
    QString Exam() const { return m_exam; }
    QString SectionID() const { return {}; }
    QString Section() const { return {}; }
    qdb::Money RateA() const { return m_rate[0]; }
    qdb::Money RateB() const { return m_rate[1]; }
    qdb::Money RateC() const { return m_rate[2]; }
    qdb::Money RateD() const { return m_rate[3]; }
    qdb::Money RateE() const { return m_rate[4]; }
    QString Status() const { return m_status; }
    QString Classification() const { return m_classification; }
    bool WithPF() const { return m_withPF; }
    QString ProfFeeA() const { return feeText(0); }
    QString ProfFeeB() const { return feeText(1); }
    QString ProfFeeC() const { return feeText(2); }
    QString ProfFeeD() const { return feeText(3); }
    QString ProfFeeE() const { return feeText(4); }

    // Fills the members from the first row of spPulmo_LoadExamEntry's result (the load's rule; a
    // result without rows sets Found false and keeps the rest).
    void take(const qdb::RecordSet& rs);

    // A fee as given out: the plain number without trailing zeros or grouping ("1500", "312.5").
    static QString plainNumber(qdb::Money m);

private:
    QString feeText(int i) const { return plainNumber(m_fee[i]); }

    qdb::Database* m_db = nullptr;
    bool m_found = false;
    QString m_examID, m_exam, m_status, m_classification;
    qdb::Money m_rate[5];
    qdb::Money m_fee[5];
    bool m_withPF = false;
};
