/*
 * Drives widgets through QTest as a user would: a click moves the focus, typed text goes one key
 * at a time, and a paste goes through the clipboard and Ctrl+V. Most helpers end with
 * processEvents, which runs the queued events and then the deferred deletes, so the next check
 * sees the action's result. enterCountingBeeps reads refusedKeyCount before and after, and gets
 * the keys that the text-field rule refused meanwhile.
 */
#include "platform/testing/GuiTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMetaObject>
#include <QTest>
#include <QWidget>
#include <algorithm>

#include "platform/Clipboard.h"
#include "platform/Form.h"
#include "platform/TextFieldRule.h"
#include "runtime/NumberText.h"

namespace platform::testing {

bool activateForm(Form* form) {
    form->showForm();
    const bool active = QTest::qWaitForWindowActive(form, 1000);
    processEvents();
    return active;
}

void clickOn(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    processEvents();
}

void pressButton(QAbstractButton* button) { clickOn(button); }

void typeKeys(QWidget* target, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate followed by another unit goes with it, so a letter outside the Basic
        // Multilingual Plane arrives as one key press; a lone high surrogate at the end goes
        // alone.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QChar c = text[i];
        // Printable ASCII has a key on the test keyboard and goes as that key; any other character
        // goes as Key_unknown carrying the character as its text. For "Łódź", Ł, ó and ź go as
        // text and d as its key.
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            QTest::keyClick(target, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        // Steps over the low surrogate that was sent with its high one.
        i += length - 1;
    }
}

void typeInto(QWidget* edit, const QString& text) {
    QWidget* target = edit;
    if (auto* combo = qobject_cast<QComboBox*>(edit); combo && combo->lineEdit()) target = combo->lineEdit();
    clickOn(edit);
    // The whole text is selected only where the target has a selectAll() slot, as a line edit has,
    // so the typed text replaces it rather than joining it.
    if (target->metaObject()->indexOfMethod("selectAll()") >= 0) QMetaObject::invokeMethod(target, "selectAll");
    // With nothing to type, Delete removes the selected text, which empties the field.
    if (text.isEmpty())
        QTest::keyClick(target, Qt::Key_Delete);
    else
        typeKeys(target, text);
    processEvents();
}

void pasteInto(QWidget* edit, const QString& text) {
    QWidget* target = edit;
    if (auto* combo = qobject_cast<QComboBox*>(edit); combo && combo->lineEdit()) target = combo->lineEdit();
    clickOn(edit);
    if (target->metaObject()->indexOfMethod("selectAll()") >= 0) QMetaObject::invokeMethod(target, "selectAll");
    setClipboardText(text);
    // Ctrl+V is the standard paste key, so the edit's validator counts the change as a paste, not
    // as typing.
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    processEvents();
}

int enterCountingBeeps(QWidget* edit, const QString& text, bool paste) {
    const int before = refusedKeyCount();
    if (paste)
        pasteInto(edit, text);
    else
        typeInto(edit, text);
    // Only the refusals made during this entry count, whatever earlier tests left in the counter.
    return refusedKeyCount() - before;
}

void pressTab(Form* form, bool backwards) {
    QWidget* focused = form->focusWidget();
    // The key goes to the focused widget so that the focus chain moves on from it; without one,
    // the form takes it.
    QTest::keyClick(focused ? focused : form, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                    backwards ? Qt::ShiftModifier : Qt::NoModifier);
    processEvents();
}

void leaveField(Form* form, QWidget* next) {
    if (next)
        clickOn(next);
    else
        pressTab(form);
}

void pressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(widget, key, modifiers);
    processEvents();
}

void chooseComboItem(QComboBox* combo, int index) {
    // Setting the index does not emit activated, so both signals are emitted by hand, after the
    // index has changed, so their handlers read the new current item.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    emit combo->textActivated(combo->itemText(index));
    processEvents();
}

std::size_t boxCount() { return DialogScript::boxes().size(); }

QString lastBoxText() {
    const auto& boxes = DialogScript::boxes();
    return boxes.empty() ? QString() : boxes.back().text;
}

void processEvents() {
    QApplication::processEvents();
    // processEvents leaves out the deferred deletes, so they are sent here, and a widget given to
    // deleteLater is gone before the next check.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString withUsersSeparator(QString text) { return text.replace(u'.', QChar(runtime::decimalSeparator())); }

std::string withUsersSeparator(std::string text) {
    // Every dot is replaced, not only the first one.
    std::replace(text.begin(), text.end(), '.', runtime::decimalSeparator());
    return text;
}

}  // namespace platform::testing
