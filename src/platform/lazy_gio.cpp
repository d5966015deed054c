// GIO, for the desktop's file types and default applications: loaded at the first desktop query
// (opening a file or an address with its application, the setup launcher's checks). GLib and
// GObject come with it.
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "platform/lazy_library.h"

namespace {

// The soname is what dlopen is given; the package and purpose only fill the message that
// LazyLibraryMessage builds when loading fails. Each forwarder in this file names this one
// descriptor, including the GLib and GObject ones such as g_free. They still resolve because dlsym
// on a dlopen handle also searches the libraries loaded as that library's dependencies.
constexpr LazyLibrary kGio{"libgio-2.0.so.0", "libglib2.0-0",
                           "opening files and addresses with the desktop's applications"};

}  // namespace

// Each line below becomes a hidden extern "C" function. Its first call resolves the real one into
// a function-local static, and later calls only jump to it. If GIO is missing, the first desktop
// query ends the program with status 127. g_type_check_instance_cast and
// g_type_check_instance_is_a are here because GLib's type-check macros can expand to calls of
// them, even though the code never names them.
VANTOR_FORWARD(kGio, void, g_free, (gpointer memory), (memory))
VANTOR_FORWARD(kGio, void, g_error_free, (GError* error), (error))
VANTOR_FORWARD(kGio, void, g_object_unref, (gpointer object), (object))
VANTOR_FORWARD(kGio, GTypeInstance*, g_type_check_instance_cast,
               (GTypeInstance* instance, GType type), (instance, type))
VANTOR_FORWARD(kGio, gboolean, g_type_check_instance_is_a, (GTypeInstance* instance, GType type),
               (instance, type))
VANTOR_FORWARD(kGio, GAppInfo*, g_app_info_get_default_for_type,
               (const char* contentType, gboolean mustSupportUris), (contentType, mustSupportUris))
VANTOR_FORWARD(kGio, GAppInfo*, g_app_info_get_default_for_uri_scheme, (const char* scheme),
               (scheme))
VANTOR_FORWARD(kGio, const char**, g_app_info_get_supported_types, (GAppInfo* info), (info))
VANTOR_FORWARD(kGio, gboolean, g_app_info_launch,
               (GAppInfo* info, GList* files, GAppLaunchContext* context, GError** error),
               (info, files, context, error))
VANTOR_FORWARD(kGio, gboolean, g_app_info_launch_uris,
               (GAppInfo* info, GList* uris, GAppLaunchContext* context, GError** error),
               (info, uris, context, error))
VANTOR_FORWARD(kGio, gchar*, g_content_type_guess,
               (const gchar* fileName, const guchar* data, gsize size, gboolean* uncertain),
               (fileName, data, size, uncertain))
VANTOR_FORWARD(kGio, gboolean, g_content_type_is_unknown, (const gchar* type), (type))
VANTOR_FORWARD(kGio, const char*, g_desktop_app_info_get_categories, (GDesktopAppInfo* info),
               (info))
VANTOR_FORWARD(kGio, GType, g_desktop_app_info_get_type, (), ())
VANTOR_FORWARD(kGio, GFile*, g_file_new_for_path, (const char* path), (path))
VANTOR_FORWARD(kGio, GAppInfo*, g_file_query_default_handler,
               (GFile* file, GCancellable* cancellable, GError** error), (file, cancellable, error))
