#pragma once
#include "platform/db/Database.h"

#include <QString>
#include <cstdint>

// The demo hospital's patients, and the generators that the demo and the large-hospital filler share.
namespace hdb {

// About 200 patients: in-patients (some with a closed bill or on cash basis), today's and earlier
// out-patients, walk-ins; 30 doctors, rooms of several classes, companies.
void fillPatientDemo(qdb::Database& db);
// The doctors, room classes, rooms and companies of the demo hospital (part of the demo).
void fillPatientReference(qdb::Database& db);

namespace patientdemo {

// A small deterministic generator (the same demo on every machine).
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_s(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    std::uint64_t next()
    {
        m_s ^= m_s << 13;
        m_s ^= m_s >> 7;
        m_s ^= m_s << 17;
        return m_s;
    }
    int below(int n) { return n <= 0 ? 0 : int(next() % std::uint64_t(n)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    std::uint64_t m_s;
};

struct Town {
    const char* town;
    const char* province;
    const char* zip;
};

int lastNameCount();
const char* lastName(int i);
int maleNameCount();
const char* maleName(int i);
int femaleNameCount();
const char* femaleName(int i);
int barangayCount();
const char* barangay(int i);
int townCount();
const Town& town(int i);
int streetCount();
const char* street(int i);

} // namespace patientdemo
} // namespace hdb
