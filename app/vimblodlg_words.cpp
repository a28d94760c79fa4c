// Loading the word store at start-up.
#include "vimblodlg.h"

#include "message.h"
#include "vimblo.h"

bool CVimbloDlg::LoadWords()
{
    try {
        if (LoadWordTables(m_words, m_pRecordset, theApp.m_pConnection) == WordLoadResult::Loaded)
            return true;
        CMessage dlgMessage;
        dlgMessage.m_strMessage = QString::fromUtf8("数据为空，请联系Quorin相关人员!");
        dlgMessage.DoModal();
    } catch (const _com_error&) {
        ui::AfxMessageBox(QString::fromUtf8("读取单词数据时出错，请联系Quorin相关人员!"));
    }
    // An empty table and a database error both arrive here after their message; the quit is only
    // requested, so the false result must tell the caller.
    ui::PostQuitMessage(1);
    return false;
}
