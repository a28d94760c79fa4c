// The page area: the parents' notice and the tips pages.
#include "vimblodlg.h"

void CVimbloDlg::OnParentsNotice() {}
void CVimbloDlg::OnTips() {}
