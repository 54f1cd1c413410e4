#pragma once
// The sections of CLARMAIN that its main menu and its fix-credit menu run.
// Each is called without arguments besides the machine and returns to its
// menu, which then draws itself again from the stored data.

#include "platform/pc.h"

namespace clarmain {

// Main menu.
void BrowseInstructions(platform::Pc& pc);
void RunScoreQuestionnaire(platform::Pc& pc);
void ShowAgencyChecklist(platform::Pc& pc);
void EditPersonalInfo(platform::Pc& pc);
void EditAgencyListSection(platform::Pc& pc);
void RequestReportCopy(platform::Pc& pc);
void RunFixCreditMenu(platform::Pc& pc);
void RunSecuredCardMenu(platform::Pc& pc);
void BrowseCreditAct(platform::Pc& pc);

// Fix-credit menu steps run inside CLARMAIN.
void CorrectPersonalInfo(platform::Pc& pc);
void EditRemovalList(platform::Pc& pc);
void EditDisputeForm(platform::Pc& pc);
void ViewCorrectionLetter(platform::Pc& pc);

}  // namespace clarmain
