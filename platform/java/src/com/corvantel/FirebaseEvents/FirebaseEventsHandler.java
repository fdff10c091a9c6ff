package com.corvantel.FirebaseEvents;

import com.corvantel.desktop.Desktop;
import java.io.IOException;
import java.nio.file.Path;

/**
 * Analytics on desktop: each event is appended as one JSON line to "analytics.jsonl" in the writable directory.
 * Events before Init are dropped. Player ids (the Guid given to Init, the ids of a login change) stay out of the
 * file.
 */
public class FirebaseEventsHandler {
    private volatile boolean ready;

    public FirebaseEventsHandler() {
        Desktop.enter("FirebaseEventsHandler.<init>");
    }

    public boolean Init(String guid) {
        Desktop.enter("FirebaseEventsHandler.Init", guid);
        ready = guid != null && !guid.isEmpty();
        return ready;
    }

    private void write(String event, Object... params) {
        Desktop.enter("FirebaseEventsHandler." + event, params);
        if (!ready) return;
        String line = "{\"time\":" + System.currentTimeMillis() + ",\"event\":" + Desktop.json(event) + ",\"params\":"
                + Desktop.jsonArray(params) + "}";
        try {
            Path file = Desktop.writableFile("analytics.jsonl");
            synchronized (FirebaseEventsHandler.class) {
                Desktop.appendLine(file, line);
            }
        } catch (IOException e) {
            System.err.println("lexavine-java: analytics not written: " + e.getMessage());
        }
    }

    public void LogScreenName(String screen) { write("LogScreenName", screen); }
    public void LogBeforeLogin(String route, String connection) { write("LogBeforeLogin", route, connection); }
    public void LogLoginSuccess(String route) { write("LogLoginSuccess", route); }
    public void LogLoginFailed(String route) { write("LogLoginFailed", route); }

    public void LogLoginChanged(String previousRoute, String previousId, String newRoute, String newId) {
        write("LogLoginChanged", previousRoute, newRoute);
    }

    public void LogTutorialBegin() { write("LogTutorialBegin"); }
    public void LogTutorialEnd() { write("LogTutorialEnd"); }
    public void LogLevelBegin(String puzzle, int daily) { write("LogLevelBegin", puzzle, daily); }
    public void LogLevelEnd(String puzzle, int daily) { write("LogLevelEnd", puzzle, daily); }

    public void LogEarnedIAP(String source, String currency, int amount, int second) {
        write("LogEarnedIAP", source, currency, amount, second);
    }

    public void LogSpendIAP(String currency, String item, int amount, int puzzle, int daily) {
        write("LogSpendIAP", currency, item, amount, puzzle, daily);
    }

    public void LogEventOneParam(String event, String param, int value) {
        write("LogEventOneParam", event, param, value);
    }

    public void LogEventTwoParam(String event, String from, String to, int value, int second) {
        write("LogEventTwoParam", event, from, to, value, second);
    }
}
