#pragma once

// The patient's name as listed ("LAST, FIRST MIDDLE") from the patient's record %1 (a master-file or
// walk-in row alias), for statements that form it in SQL.
namespace hdb {
inline constexpr const char* kPatientNameSql =
    "CASE WHEN trim(%1.LastName) = '' THEN trim(%1.FirstName || ' ' || %1.MiddleName) "
    "WHEN trim(%1.FirstName || ' ' || %1.MiddleName) = '' THEN trim(%1.LastName) "
    "ELSE trim(%1.LastName) || ', ' || trim(trim(%1.FirstName) || ' ' || trim(%1.MiddleName)) END";
} // namespace hdb
