package com.ropeguard.game;

import android.content.ComponentName;
import android.content.Context;
import android.content.Intent;
import android.content.ServiceConnection;
import android.os.IBinder;
import android.os.Looper;
import android.os.Parcel;
import android.os.RemoteException;

import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;

/**
 * Reads the device's advertising id from the platform's advertising-id service (the one Google Play
 * services offers to every app), binding it directly instead of through a client library.
 * Called by the game's native code from a worker thread.
 */
public final class AdvertisingId {
    private static final String ACTION = "com.google.android.gms.ads.identifier.service.START";
    private static final String SERVICE_PACKAGE = "com.google.android.gms";
    private static final String DESCRIPTOR = "com.google.android.gms.ads.identifier.internal.IAdvertisingIdService";
    // What the service hands out once the user deleted the id or opted out of personalised ads.
    private static final String ZEROS = "00000000-0000-0000-0000-000000000000";
    private static final int GET_ID = 1;
    private static final int IS_LIMITED = 2;

    private AdvertisingId() {}

    /**
     * {id, "0"} when the user allows ad tracking, {"", "1"} when the user opted out; null when the
     * device has no such service or it did not answer within timeoutMillis. Waits for the
     * service's answer, so it refuses to run on the main thread (whose looper delivers that answer).
     */
    public static String[] read(Context context, long timeoutMillis) {
        if (context == null || Looper.myLooper() == Looper.getMainLooper()) return null;
        final LinkedBlockingQueue<IBinder> binders = new LinkedBlockingQueue<>(1);
        ServiceConnection connection = new ServiceConnection() {
            @Override
            public void onServiceConnected(ComponentName name, IBinder service) {
                binders.offer(service);
            }

            @Override
            public void onServiceDisconnected(ComponentName name) {}
        };
        Intent intent = new Intent(ACTION).setPackage(SERVICE_PACKAGE);
        boolean bound;
        try {
            bound = context.bindService(intent, connection, Context.BIND_AUTO_CREATE);
        } catch (SecurityException e) {
            return null;
        }
        try {
            if (!bound) return null;
            IBinder binder = binders.poll(timeoutMillis, TimeUnit.MILLISECONDS);
            if (binder == null) return null;
            String id = id(binder);
            boolean limited = limited(binder) || id == null || id.isEmpty() || ZEROS.equals(id);
            // The opt-out is honoured here: the id of a user who opted out never leaves this class.
            return limited ? new String[] {"", "1"} : new String[] {id, "0"};
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            return null;
        } catch (RemoteException | RuntimeException e) {
            return null;
        } finally {
            try {
                context.unbindService(connection);
            } catch (IllegalArgumentException ignored) {
                // Not bound after all: nothing to release.
            }
        }
    }

    private static String id(IBinder binder) throws RemoteException {
        Parcel data = Parcel.obtain();
        Parcel reply = Parcel.obtain();
        try {
            data.writeInterfaceToken(DESCRIPTOR);
            binder.transact(GET_ID, data, reply, 0);
            reply.readException();
            return reply.readString();
        } finally {
            reply.recycle();
            data.recycle();
        }
    }

    private static boolean limited(IBinder binder) throws RemoteException {
        Parcel data = Parcel.obtain();
        Parcel reply = Parcel.obtain();
        try {
            data.writeInterfaceToken(DESCRIPTOR);
            data.writeInt(1);
            binder.transact(IS_LIMITED, data, reply, 0);
            reply.readException();
            return reply.readInt() != 0;
        } finally {
            reply.recycle();
            data.recycle();
        }
    }
}
