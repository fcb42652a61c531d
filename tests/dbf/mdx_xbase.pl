#!/usr/bin/perl
# Walks one tag of a .mdx with Perl's XBase::Index, another reader of the dBase layout than the
# engine's, and prints the record numbers in the tag's order on one line.
#   mdx_xbase.pl FILE.mdx TAG
use strict;
use warnings;
use XBase::Index;

my ($file, $tag) = @ARGV;
my $index = XBase::Index->new($file, 'tag' => $tag) or die XBase::Index->errstr . "\n";
$index->prepare_select or die $index->errstr . "\n";
my @order;
while (my ($key, $recno) = $index->fetch) {
    push @order, $recno;
}
print join(' ', @order), "\n";
