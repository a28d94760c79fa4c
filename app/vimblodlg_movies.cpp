// The movie area: the six movies, their radio buttons and the song switch.
#include "vimblodlg.h"

void CVimbloDlg::OnToggleMovie() {}
void CVimbloDlg::OnMovie1049() {}
void CVimbloDlg::OnMovie1050() {}
void CVimbloDlg::OnMovie1051() {}
void CVimbloDlg::OnMovie1053() {}
void CVimbloDlg::OnMovie1054() {}
void CVimbloDlg::OnMovie1052() {}
