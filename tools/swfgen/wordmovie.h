#pragma once
#include "speechrenderer.h"
#include "timeline.h"

#include <QJsonObject>
#include <memory>

// A word animation: a title card, then each word's picture pops in, the word is written in
// English with its Chinese meaning below and spoken twice; a cheer at the end.
class WordMovie {
public:
    static std::unique_ptr<Timeline> build(const QJsonObject &source, const SpeechRenderer &speech);
};
