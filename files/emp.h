// The employee master record (.EMP, and its work copy .WRK), 281 bytes.
//
// Every field is kept in memory exactly as stored: text fields and text
// numbers as their characters (so a blank field stays distinguishable from
// a zero and an untouched record writes back byte for byte). Read numbers
// with ReadNumber, write them with PutNumber (encoding.h).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace payroll {

inline std::string Blanks(std::size_t n) { return std::string(n, ' '); }

struct EmployeeRecord {
  static constexpr std::size_t kLength = 281;

  std::string EmployeeNumber = Blanks(4);   // kind 5, compared by numeric value
  std::string Department = Blanks(2);       // two blanks = none
  std::string LastName = Blanks(15);
  std::string FirstName = Blanks(10);
  std::string MiddleInitial = Blanks(1);
  std::string Street = Blanks(25);
  std::string City = Blanks(20);
  std::string State = Blanks(2);
  std::string Zip = Blanks(10);
  std::string Ssn = Blanks(9);
  std::string MaritalStatus = Blanks(1);    // S, M, H
  std::string Exemptions = Blanks(2);       // kind 5
  std::string PayRate1 = Blanks(7);         // kind 6
  std::string PayRate2 = Blanks(7);         // kind 6
  std::string RateType1 = Blanks(1);        // S, H
  std::string RateType2 = Blanks(1);        // S, H, U
  std::string ChequeCode = Blanks(4);
  std::string Deduction1 = Blanks(7);       // kind 6
  std::string Deduction2 = Blanks(7);
  std::string Deduction3 = Blanks(7);
  std::string Deduction4 = Blanks(7);
  std::string Balance3 = Blanks(8);         // kind 6; 0 = no balance kept
  std::string Balance4 = Blanks(8);
  std::string PayFrequency = Blanks(1);     // D W B S M A; blank = company PayCycle
  std::string PhoneAreaCode = Blanks(3);    // kind 5
  std::string PhoneExchange = Blanks(3);    // kind 5
  std::string PhoneLine = Blanks(4);        // kind 5
  std::string Comment = Blanks(15);
  std::string ContractorFlag = Blanks(1);   // "1" = paid on form 1099
  std::string Date1 = Blanks(8);            // MMDDYYYY as three fields
  std::string Date2 = Blanks(8);
  std::string Date3 = Blanks(8);
  std::string ExtraText = Blanks(10);
  std::string Date4 = Blanks(8);
  std::string RateChangeDate = Blanks(8);   // MMDDYYYY
  std::string TerminationDate = Blanks(8);  // MMDDYYYY; day of two blanks = not terminated
  std::string FicaFlag = Blanks(1);         // Y / N
  std::string SdiFlag = Blanks(1);          // Y / N
  std::string Flag3 = Blanks(1);
  std::string ExtraFederalTax = Blanks(7);  // kind 6
  std::string ExtraStateTax = Blanks(7);
  std::string FixedFederalTax = Blanks(7);  // when not blank, replaces the tables
  std::string FixedStateTax = Blanks(7);

  bool operator==(const EmployeeRecord&) const = default;
};

// One entry of the employee field table: where the menu program shows the
// field, its width and its kind (0 text, 1 flag, 2 month, 3 day, 4 year,
// 5 whole number, 6 decimal number). Entries are in record order starting
// with the second field; the employee number is the last entry (55).
struct EmpFieldSpec {
  const char* name;  // record field; date parts carry "Month"/"Day"/"Year"
  int column;
  int row;
  int width;
  int kind;
};

inline constexpr std::array<EmpFieldSpec, 55> EMP = {{
    {"Department", 39, 5, 2, 0},
    {"LastName", 27, 6, 15, 0},
    {"FirstName", 43, 6, 10, 0},
    {"MiddleInitial", 54, 6, 1, 0},
    {"Street", 27, 7, 25, 0},
    {"City", 27, 8, 20, 0},
    {"State", 27, 9, 2, 0},
    {"Zip", 27, 10, 10, 0},
    {"Ssn", 27, 11, 9, 0},
    {"MaritalStatus", 27, 12, 1, 0},
    {"Exemptions", 27, 13, 2, 5},
    {"PayRate1", 27, 14, 7, 6},
    {"PayRate2", 27, 15, 7, 6},
    {"RateType1", 30, 16, 1, 0},
    {"RateType2", 35, 16, 1, 0},
    {"ChequeCode", 27, 17, 4, 0},
    {"Deduction1", 27, 18, 7, 6},
    {"Deduction2", 27, 19, 7, 6},
    {"Deduction3", 52, 18, 7, 6},
    {"Deduction4", 52, 19, 7, 6},
    {"Balance3", 70, 18, 8, 6},
    {"Balance4", 70, 19, 8, 6},
    {"PayFrequency", 27, 20, 1, 0},
    {"PhoneAreaCode", 28, 21, 3, 5},
    {"PhoneExchange", 33, 21, 3, 5},
    {"PhoneLine", 37, 21, 4, 5},
    {"Comment", 27, 22, 15, 0},
    {"ContractorFlag", 27, 23, 1, 0},
    {"Date1Month", 70, 7, 2, 2},
    {"Date1Day", 73, 7, 2, 3},
    {"Date1Year", 76, 7, 4, 4},
    {"Date2Month", 70, 8, 2, 2},
    {"Date2Day", 73, 8, 2, 3},
    {"Date2Year", 76, 8, 4, 4},
    {"Date3Month", 70, 9, 2, 2},
    {"Date3Day", 73, 9, 2, 3},
    {"Date3Year", 76, 9, 4, 4},
    {"ExtraText", 70, 10, 10, 0},
    {"Date4Month", 70, 11, 2, 2},
    {"Date4Day", 73, 11, 2, 3},
    {"Date4Year", 76, 11, 4, 4},
    {"RateChangeDateMonth", 70, 12, 2, 2},
    {"RateChangeDateDay", 73, 12, 2, 3},
    {"RateChangeDateYear", 76, 12, 4, 4},
    {"TerminationDateMonth", 70, 13, 2, 2},
    {"TerminationDateDay", 73, 13, 2, 3},
    {"TerminationDateYear", 76, 13, 4, 4},
    {"FicaFlag", 70, 15, 1, 1},
    {"SdiFlag", 70, 16, 1, 1},
    {"Flag3", 70, 17, 1, 1},
    {"ExtraFederalTax", 71, 20, 7, 6},
    {"ExtraStateTax", 71, 21, 7, 6},
    {"FixedFederalTax", 71, 22, 7, 6},
    {"FixedStateTax", 71, 23, 7, 6},
    {"EmployeeNumber", 27, 5, 4, 5},
}};

// Decode 281 bytes; throws std::invalid_argument on a wrong length.
EmployeeRecord DecodeEmployee(std::string_view bytes);
// Encode to 281 bytes; throws std::logic_error when a field has the wrong width.
std::string Encode(const EmployeeRecord& rec);

// The nine digits of a social security number (Ssn) as every page and form
// prints them, 123-45-6789; blanks where the field is short.
std::string SsnText(std::string_view ssn);

}  // namespace payroll
