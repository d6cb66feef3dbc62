#pragma once

#include "app/windowing.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>

// Stands in for the toolkit while it lives: answers chosen calls on chosen
// controls with a chosen status, does the real work for every other call (and
// for a chosen success), and keeps the error reports instead of showing them.
class ScriptedToolkit : public app::Toolkit
{
public:
    ScriptedToolkit() { app::installToolkit(this); }
    ~ScriptedToolkit() override { app::installToolkit(nullptr); }
    Q_DISABLE_COPY_MOVE(ScriptedToolkit)

    void answer(const QString &control, app::Member member, app::Status status)
    {
        m_answers.insert({control, member}, status);
    }

    // The same, for a call written as calls() writes it: "TextGet Text1".
    void answer(const QString &call, app::Status status)
    {
        const QStringList parts = call.split(u' ');
        const auto member = static_cast<app::Member>(memberNames().indexOf(parts.at(0)));
        answer(parts.at(1), member, status);
    }

    [[nodiscard]] const QList<app::RuntimeError> &reports() const { return m_reports; }
    // Every call made, as "member control", in order.
    [[nodiscard]] const QStringList &calls() const { return m_calls; }

    app::Status textGet(const QLineEdit &field, QString &text) override
    {
        return run(field, app::Member::TextGet, [&] { return Toolkit::textGet(field, text); });
    }
    app::Status textSet(QLineEdit &field, const QString &text) override
    {
        return run(field, app::Member::TextSet, [&] { return Toolkit::textSet(field, text); });
    }
    app::Status captionSet(QLabel &label, const QString &caption) override
    {
        return run(label, app::Member::CaptionSet,
                   [&] { return Toolkit::captionSet(label, caption); });
    }
    app::Status show(QWidget &window) override
    {
        return run(window, app::Member::Show, [&] { return Toolkit::show(window); });
    }
    void reportError(const app::RuntimeError &error) override { m_reports.append(error); }

private:
    // In the order of app::Member.
    static const QStringList &memberNames()
    {
        static const QStringList names{QStringLiteral("TextGet"), QStringLiteral("TextSet"),
                                       QStringLiteral("CaptionSet"), QStringLiteral("Show")};
        return names;
    }

    template <typename Call>
    app::Status run(const QObject &target, app::Member member, Call real)
    {
        m_calls.append(memberNames().at(static_cast<int>(member)) + u' ' + target.objectName());
        const auto scripted = m_answers.constFind({target.objectName(), member});
        if (scripted == m_answers.cend())
            return real();
        if (app::isFailure(*scripted))
            return *scripted;
        static_cast<void>(real());
        return *scripted;
    }

    QMap<QPair<QString, app::Member>, app::Status> m_answers;
    QList<app::RuntimeError> m_reports;
    QStringList m_calls;
};
