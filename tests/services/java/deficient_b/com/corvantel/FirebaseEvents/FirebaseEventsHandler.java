package com.corvantel.FirebaseEvents;

import com.corvantel.desktop.Desktop;

/** Init throws; the events still work. */
public class FirebaseEventsHandler extends FirebaseEventsMethods {
    public boolean Init(String guid) {
        Desktop.enter("FirebaseEventsHandler.Init", guid);
        throw new IllegalStateException("no analytics consent");
    }
}
