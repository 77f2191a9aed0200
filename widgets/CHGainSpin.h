#pragma once
// CHGainSpin: a number field drawn as a round gauge. The value shows as a
// coloured arc on the rim (full ring at the gauge maximum); the text shows
// value / scale - offset, and typed text t becomes (t + offset) x scale.

#include <QSpinBox>

class QRegularExpressionValidator;

class CHGainSpin : public QSpinBox
{
    Q_OBJECT
public:
    explicit CHGainSpin(QWidget *parent = nullptr);

    void setValueRange(int min, int max);
    void setScale(int scale);
    void setOffset(int offset);
    void setState(int state);
    void stepUpValue();
    void stepDownValue();

    int scale() const { return m_scale; }
    int offset() const { return m_offset; }
    int state() const { return m_state; }
    int gaugeMaximum() const { return m_gaugeMaximum; }
    // Degrees of the arc for the current value, 0..360.
    int gaugeAngle() const;

signals:
    void spinClicked();
    void rightButtonClicked(QPoint globalPos);

public slots:
    void RightButtonMenuClicked(QPoint mPos);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    QValidator::State validate(QString &input, int &pos) const override;
    int valueFromText(const QString &text) const override;
    QString textFromValue(int value) const override;

private:
    void refreshText();

    QRegularExpressionValidator *m_validator;
    int m_angle = 0;            // as last drawn
    int m_state = 0;
    int m_gaugeMaximum = 100;
    int m_scale = 1;            // never 0
    int m_offset = 0;
};
