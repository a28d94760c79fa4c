// The online update launcher.
#include "vimblodlg.h"

void CVimbloDlg::OnOnlineUpdate() {}
