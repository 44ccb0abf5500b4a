# The preferences file of the QuillMarsh web server, checked before it lands.
#
# Puts the file in place as the settings in use of the service user that
# the web server runs as, ~/.config/quillmarsh/env/quillmarsh.prefs, owned
# by that user and group with `mode` (0600 by default: the file holds
# passwords), and makes the folders up to it first. The file is given as
# `content` (its text, for instance `file('/srv/prefs/web01.prefs')` or a
# template) or as `source` (a puppet:/// URL or an absolute path), one of
# the two: the module needs no files/ folder of its own. The new file takes
# the place of the one in use only when `quillmarsh-prefs-check --strict`
# accepts it; otherwise the resource fails with the checker's messages and
# the file in use stays as it was. The checker is found on the PATH, where
# it was installed (/usr/bin from the package, /usr/local/bin from
# `cmake --install`).
#
#   class { 'quillmarsh::prefs':
#     user    => 'www',
#     group   => 'www',
#     content => file('/srv/prefs/web01.prefs'),
#   }
class quillmarsh::prefs (
  String $user,
  String $group = $user,
  String $home = "/home/${user}",
  Optional[String] $content = undef,
  Optional[String] $source = undef,
  String $mode = '0600',
) {
  if ($content == undef) == ($source == undef) {
    fail('quillmarsh::prefs takes the file as one of content and source')
  }
  # An existing ~/.config keeps its mode; the editor's own folders are 0700.
  file { "${home}/.config":
    ensure => directory,
    owner  => $user,
    group  => $group,
  }
  file { ["${home}/.config/quillmarsh", "${home}/.config/quillmarsh/env"]:
    ensure => directory,
    owner  => $user,
    group  => $group,
    mode   => '0700',
  }
  file { "${home}/.config/quillmarsh/env/quillmarsh.prefs":
    ensure       => file,
    content      => $content,
    source       => $source,
    owner        => $user,
    group        => $group,
    mode         => $mode,
    validate_cmd => 'quillmarsh-prefs-check --strict %',
  }
}
