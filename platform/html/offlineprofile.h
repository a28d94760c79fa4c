#pragma once
// The kind of web profile every web view of the program uses: it keeps nothing on disk and
// reaches no network. Each view's own scheme handler and settings come on top.
#include <QSet>
#include <QString>

class QObject;
class QWebEngineProfile;

namespace html {

class OfflineInterceptor;

// Off the record, its cache in memory, no persistent cookies, no plug-ins, pop-ups, prefetching,
// icons or spell checking; every request for a scheme outside allowedSchemes (lower case) is
// blocked.
QWebEngineProfile* makeOfflineProfile(const QSet<QString>& allowedSchemes, QObject* parent);

// The request blocker of a profile made by makeOfflineProfile.
OfflineInterceptor* offlineInterceptor(const QWebEngineProfile* profile);

} // namespace html
