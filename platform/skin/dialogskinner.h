#pragma once
// Gives every ui::Dialog the dialog skin object as it is polished, before it first shows.
#include <QObject>
#include <QString>

namespace skin {

class DialogSkinner : public QObject {
    Q_OBJECT
public:
    explicit DialogSkinner(QObject* parent = nullptr);
    void setDialogObject(const QString& object);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_object;
};

} // namespace skin
