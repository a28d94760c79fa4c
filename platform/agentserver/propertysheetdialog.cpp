/*
 * Builds the dialog's widgets once and moves values between them and ServerSettings. load() copies
 * the settings into the widgets and applyChoices() copies the widgets back in one call, so moving
 * a control changes no setting by itself. After Cancel the discarded choices remain in the hidden
 * widgets until present() loads the settings again.
 */
#include "propertysheetdialog.h"

#include "serversettings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace agentserver {

// The settings are held by reference and must outlive the dialog. The widgets start without a
// parent and get one, which then deletes them, when their layouts are put in place.
PropertySheetDialog::PropertySheetDialog(ServerSettings& settings)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint)
    , m_settings(settings)
    , m_spokenOutput(new QCheckBox(QStringLiteral("朗读文字 (Spoken output)")))
    , m_wordBalloon(new QCheckBox(QStringLiteral("显示文字气球 (Word balloon)")))
    , m_rate(new QSlider(Qt::Horizontal))
    , m_rateLabel(new QLabel)
{
    setWindowTitle(QStringLiteral("精灵设置 (Character Settings)"));

    auto* output = new QGroupBox(QStringLiteral("输出 (Output)"));
    auto* outputLayout = new QVBoxLayout(output);
    outputLayout->addWidget(m_spokenOutput);
    outputLayout->addWidget(m_wordBalloon);

    auto* speech = new QGroupBox(QStringLiteral("语速 (Speech rate)"));
    auto* speechLayout = new QVBoxLayout(speech);
    // The range is set before load() runs, because setValue() clamps to the range in force.
    m_rate->setRange(ServerSettings::kMinSpeechRate, ServerSettings::kMaxSpeechRate);
    m_rate->setSingleStep(5);
    m_rate->setPageStep(20);
    auto* ends = new QHBoxLayout;
    ends->addWidget(new QLabel(QStringLiteral("慢 (Slow)")));
    ends->addWidget(m_rate, 1);
    ends->addWidget(new QLabel(QStringLiteral("快 (Fast)")));
    speechLayout->addLayout(ends);
    speechLayout->addWidget(m_rateLabel, 0, Qt::AlignHCenter);
    connect(m_rate, &QSlider::valueChanged, this, &PropertySheetDialog::showRate);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定 (OK)"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消 (Cancel)"));
    buttons->button(QDialogButtonBox::Apply)->setText(QStringLiteral("应用 (Apply)"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        applyChoices();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Apply emits neither accepted nor rejected from the button box, so its own click is
    // connected; the dialog stays open.
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &PropertySheetDialog::applyChoices);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(output);
    layout->addWidget(speech);
    layout->addWidget(buttons);
    setMinimumWidth(340);
    load();
}

void PropertySheetDialog::present()
{
    // A dialog already open keeps the choices not yet applied; only a hidden one is loaded afresh.
    if (!isVisible())
        load();
    show();
    // show() does nothing for a window already visible, so raising and activating bring it
    // forward.
    raise();
    activateWindow();
}

void PropertySheetDialog::load()
{
    m_spokenOutput->setChecked(m_settings.spokenOutput());
    m_wordBalloon->setChecked(m_settings.wordBalloon());
    m_rate->setValue(m_settings.speechRate());
    // setValue() emits valueChanged only when the value changes. If the slider already stands at
    // the stored rate, the label would otherwise not be filled on first load.
    showRate(m_rate->value());
}

void PropertySheetDialog::applyChoices()
{
    m_settings.apply(m_spokenOutput->isChecked(), m_wordBalloon->isChecked(), m_rate->value());
}

void PropertySheetDialog::showRate(int rate)
{
    // arg() replaces both occurrences of %1, so one rate fills the text in both languages.
    m_rateLabel->setText(QStringLiteral("每分钟 %1 词 (%1 words per minute)").arg(rate));
}

} // namespace agentserver
