// The progress of a run of preview pictures (a variant browser's pictures, the gallery's web page):
// the picture area draws it over the result while the run lasts, with the share done and the time
// taken, and the application notes a key pressed meanwhile, which a run that may be cancelled reads.
// Shown from construction until End() or destruction. GUI thread.
#pragma once

class CPreviewRunProgress
{
public:
    enum EKind
    {
        ePlain = 1,
        eCancellable = 2 // a key pressed during the run is noted: KeyPressed()
    };

    explicit CPreviewRunProgress(EKind kind);
    ~CPreviewRunProgress();
    CPreviewRunProgress(const CPreviewRunProgress&) = delete;
    CPreviewRunProgress& operator=(const CPreviewRunProgress&) = delete;

    // The clock starts at construction; a run that first does other work starts it again.
    void StartClock();
    void SetShare(float share);
    // The time shown: since the clock's start, without the pauses.
    void UpdateTime();
    // Milliseconds since the clock's start, pauses included.
    double Elapsed() const;
    bool KeyPressed() const;
    // Hidden while the run asks the user something; Resume() shows it again and forgets the key.
    void Pause();
    void Resume();
    void End();

private:
    EKind m_eKind;
    double m_dStart = 0.0;
    double m_dPausedAt = 0.0;
    double m_dPaused = 0.0;
    bool m_bShown = true;
};
