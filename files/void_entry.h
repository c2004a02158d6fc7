// The void of a cheque printed earlier: a pre-paid entry built from the
// cheque's record in the cheque history, which the next payroll run pays
// with every amount negated, so that the pay, the taxes and the deductions
// of the cheque are taken back from the employee's year to date and from
// the company's figures.
//
// The entry holds, as the pay input layout has it for a void:
//  - EmployeeNumber: the cheque's, as the history holds it;
//  - the amounts of the cheque as they were, each the text of its value to
//    the cent: BonusBase the bonus (with BonusPercent 100, so that the bonus
//    the run works out of them is the cheque's), Tips and Meals, and the
//    gross pay, the federal, FICA, state and SDI withholding and the four
//    deductions as the amounts entered for the pay (GrossOverride to
//    Deduction4Override). An amount of 0 stays blank: in a void a blank
//    amount is 0;
//  - the cheque's regular, overtime and double-time pay as singles in the
//    last 4 characters of RateThisPay1, NewRate1 and RateThisPay2, the
//    three characters before them blank;
//  - VoidDepartment: the cheque's department; VoidFlag "1".
// Every other input field is blank. The menu notes in the entry's own
// bytes which cheque it voids (Unused: the cheque number, then its record
// in the cheque history right-aligned in 6 characters), and marks the
// cheque's record voided (its status "V" where the run writes "N"), so that
// a cheque is voided once.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "files/cheque.h"
#include "files/pre.h"

namespace payroll {

// The status of a cheque whose void the menu has written.
inline constexpr std::string_view kVoidedStatus = "V";

// The void entry of the cheque kept at record `history_record` of the
// cheque history. An amount whose text does not fit its field is
// PayrollError (err::kBadInput) naming it.
PayInputRecord VoidEntryOf(const ChequeRecord& cheque, long history_record);

// The record of the cheque history a void entry the menu wrote names, or
// nothing (an entry that is no void, or one made otherwise).
std::optional<long> VoidedHistoryRecord(const PayInputRecord& entry);

// A cheque history record with its status set to voided, or back to what
// the run writes ("N"); the other bytes as they were.
std::string WithVoidedStatus(std::string record, bool voided);

}  // namespace payroll
