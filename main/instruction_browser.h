#pragma once
// The instruction browser's list: the topics of instruct.dat that it shows.

#include <array>

#include "common/reference_texts.h"

namespace clarmain {

// The sixteen topics, rows 4-19.
inline constexpr std::array<common::ReferenceSection, 16> kInstructionTopicTable{{
    {"ABOUT COMMERICAL SOFTWARE AND THE COPYRIGHT LAWS!", {1, 18}},
    {"INTRODUCTION", {20, 85}},
    {"WHO IS THIS PROGRAM FOR * DO I NEED TO FIX MY CREDIT?", {86, 115}},
    {"CREDIT REPORTING AGENCIES * WHO DO THEY WORK FOR?", {117, 155}},
    {"KESTRON SOFTWARE'S CLARIVON * HOW TO USE THIS PROGRAM", {157, 221}},
    {"ADVERSE INFORMATION REMOVAL GUIDELINES * WHAT CAN BE REMOVED?", {223, 308}},
    {"ADDING INFORMATION GUIDELINES * ACCENTUATE THE POSITIVE", {309, 339}},
    {"YOUR RIGHTS UNDER THE LAW", {341, 397}},
    {"CREDIT REPORTING AGENCIES HAVE RIGHTS TOO", {399, 419}},
    {"GIVING YOURSELF THE EDGE * THE PROPER APPROACH", {421, 475}},
    {"HOW TO REPAIR YOUR CREDIT REPORT * HERE IT IS STEP BY STEP", {478, 760}},
    {"READING A CREDIT REPORT * WHAT'S GOOD, WHAT'S BAD?", {761, 814}},
    {"BEWARE OF PITFALLS * AVOIDING TRAPS", {816, 887}},
    {"HANDLING DISPUTES WITH THE CREDIT REPORTING AGENCY", {889, 905}},
    {"HANDLING DISPUTES WITH INDIVIDUALS", {907, 967}},
    {"DISCLAIMER", {969, 983}},
}};
static_assert(common::EveryItemIsWhole(kInstructionTopicTable));
// F1: records 1-978 only; the text keeps the disclaimer within them.
inline constexpr common::RecordRange kAllInstructionsRange{1, 978};

}  // namespace clarmain
